// asset_gen: makes the stand-in assets of the game (see docs/assets.md).
//   asset_gen --src DIR --out DIR [--font TTF] [--emoji-font TTF] [--labels] [--contact-sheet PNG] [--stamp FILE --depfile FILE] MANIFEST...
#include <cstring>
#include <iostream>

#include "tools/asset_gen/generator.h"
#include "tools/asset_gen/manifest.h"

namespace {

// The 2 becomes main's exit status, so a calling script can tell a bad command line from a run
// that started and failed, which ends with 1.
int usage(const char* why) {
  std::cerr << "asset_gen: " << why << "\n"
            << "usage: asset_gen --src DIR --out DIR [--font TTF] [--emoji-font TTF] [--labels] [--contact-sheet PNG] [--stamp FILE --depfile FILE] MANIFEST...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  asset_gen::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it again
    // as an option or a manifest. At the end of argv it returns false and leaves the target as it
    // was.
    auto value = [&](std::filesystem::path& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    // The known names come before the test for a leading "--", which therefore catches just the
    // unknown options. What is left is a manifest, kept in the order given.
    if (a == "--src") ok = value(o.source_dir);
    else if (a == "--out") ok = value(o.out_dir);
    else if (a == "--font") ok = value(o.font);
    else if (a == "--emoji-font") ok = value(o.emoji_font);
    else if (a == "--labels") o.all_labels = true;
    else if (a == "--contact-sheet") ok = value(o.contact_sheet);
    else if (a == "--stamp") ok = value(o.stamp);
    else if (a == "--depfile") ok = value(o.depfile);
    else if (a.rfind("--", 0) == 0) return usage(("unknown option " + a).c_str());
    else o.manifests.emplace_back(a);
    if (!ok) return usage(("missing value after " + a).c_str());
  }
  if (o.source_dir.empty() || o.out_dir.empty()) return usage("--src and --out are needed");

  try {
    asset_gen::Report r = asset_gen::generate(o);
    for (const auto& w : r.warnings) std::cerr << "asset_gen: warning: " << w << "\n";
    std::cout << "asset_gen: " << r.made.size() << " made, " << r.kept.size() << " unchanged, " << r.removed.size()
              << " removed\n";
  } catch (const std::exception& e) {
    std::cerr << "asset_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
