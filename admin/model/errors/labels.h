// Texts for the user, looked up by label key in the text catalogs: the one
// beside the object model's library, merged with the one beside the program
// that hosts it (the program's text wins), loaded on the first lookup.
#ifndef ZT_ADMIN_MODEL_ERRORS_LABELS_H
#define ZT_ADMIN_MODEL_ERRORS_LABELS_H

#include <cstdint>

namespace zt::admin {

// The catalog's text of key; else defaultText; else (defaultText null) the
// key. Catalog texts stay valid while the catalog is loaded; a default is
// the caller's. A null key asks for both catalogs to be read again at the
// next lookup and returns null.
const char* LookupLabel(const char* key, const char* defaultText);

// As LookupLabel, for a text that will be used as a printf format: the
// catalog's text only when it takes the same arguments as defaultFormat,
// otherwise defaultFormat, so that a catalog can never make a message read
// arguments it was not given.
const char* LookupLabelFormat(const char* key, const char* defaultFormat);

// The text of a server status code: the label "EC_<code>", or that key
// itself when the catalog lacks it. The text is the catalog's or a buffer
// of the calling thread, valid until that thread's next call.
const char* ServerErrorText(int32_t code);

}  // namespace zt::admin

#endif
