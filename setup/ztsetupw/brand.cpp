// The connector setup's brands: product text, brand word and caption.
#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_setup.h"

namespace zt::setup {
namespace {

// The members point at string literals, which last for the whole process. caption_prefix ends in a
// space because ChooseBrand appends the next word directly.
struct Brand {
  const char* product;
  const char* word;
  const char* caption_prefix;
};
constexpr Brand kFirstOem = {"Vendrin MAPI connector", "Vendrin", "Vendrin MAPI connector "};
constexpr Brand kSecondOem = {"Talvessa MAPI connector", "Talvessa", "Talvessa MAPI connector "};
constexpr Brand kMain = {"MORVELIN MAPI connector", "MORVELIN", "MORVELIN MAPI connector "};

}  // namespace

void ChooseBrand() {
  // The first OEM test wins if both hold, and kMain is what remains when neither does. Only the
  // install caption varies with the brand.
  const Brand& b = FirstOemBrand() ? kFirstOem : SecondOemBrand() ? kSecondOem : kMain;
  InstallState& s = State();
  s.product = b.product;
  s.brand_word = b.word;
  s.install_caption = std::string(b.caption_prefix) + "install " + kVersion;
  s.remove_caption = std::string("FAX MAPI connector remove ") + kVersion;
}

}  // namespace zt::setup
