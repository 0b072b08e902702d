// The colouring book's picture colours: "colN.ini" read as the picture reads
// it.
#include <cstdlib>
#include <string>

#include "colour_games/g5/picture.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "tests/fuzz/fuzz.h"

namespace {

const fuzz::Add picture_colours({
    .name = "picture_colours",
    .corpus = {"[main]\ncol0=16777215\ncol1=255\ncol2=3932415\n", "[main]\ncol0=-5\ncol1=2.5\ncol2=1e30\ncol3=x\n"},
    .read =
        [](const std::string& path) {
          plat::IniFile f(path);
          for (int k = 0; k < 20; ++k) {
            // The seeds define at most four colours, so the remaining keys give the empty default,
            // which must also turn into a tint.
            const int tint = g5_stored_tint(f.read_text("main", "col" + std::to_string(k), ""));
            // Whatever the stored text was, the tint must lie from 1 to kWhite; zero counts as a
            // failure too.
            if (tint < 1 || tint > picture::kWhite) std::abort();
          }
        },
});

}  // namespace
