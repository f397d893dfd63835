// The fields of a cover page: a cover message's text names them as
// %NAME% (names in any case), "%%" stands for one '%', and a name that is
// no field stays as written.
//
//   %RECIPIENT%  recipient's name        %NUMBER%     recipient's number
//   %SENDER%     sender's name           %SENDERFAX%  sender's fax number
//   %SUBJECT%    the message's subject   %STAMP%      the stamp text
//   %DATE%       YYYY-MM-DD              %TIME%       HH:MM (the platform clock)
//   %PAGES%      pages with the cover
#ifndef ZT_MAPI_CONVERT_COVER_FIELDS_H
#define ZT_MAPI_CONVERT_COVER_FIELDS_H

#include <string>

#include "platform/base/clock.h"

struct CoverFields {
  std::string recipient;
  std::string number;
  std::string sender;
  std::string senderFax;
  std::string subject;
  std::string stamp;
  LocalTime now;
  long pages = 0;
};

std::string SubstituteCoverFields(const std::string& text, const CoverFields& fields);

#endif
