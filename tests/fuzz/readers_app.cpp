// The command line's script files.
#include "platform/app/script.h"
#include "platform/runtime/input.h"
#include "platform/files/files.h"
#include "tests/fuzz/fuzz.h"

namespace {

// Registers the parser of the command line's script files with the fuzz runner and checks the
// events it produces.
const fuzz::Add script({
    .name = "script",
    .corpus = {"{\"frame\":0,\"touch\":\"press\",\"finger\":0,\"x\":10,\"y\":20.5}\n"
               "{\"frame\":3,\"touch\":\"release\",\"finger\":0,\"x\":10,\"y\":20.5}\n"
               "{\"frame\":5,\"key\":\"back\"}\n",
               "{\"frame\":1,\"async\":{\"kind\":\"ads\",\"map\":{\"id\":\"ad_sdk\",\"type\":\"inter\",\"sta\":1}}}\n"
               "\n{\"frame\":2,\"touch\":\"move\",\"finger\":4,\"x\":-1,\"y\":1e3}\n"},
    .read =
        [](const std::string& path) {
          std::vector<plat::ScriptEvent> events;
          std::string error;
          // The parser's result is ignored, so events left by a rejected script are checked too.
          if (auto text = plat::file_read(path)) (void)plat::parse_script(*text, events, error);
          for (const plat::ScriptEvent& e : events) {
            // Events other than Async must name a finger from 0 to kFingers - 1; the abort makes a
            // breach count as a crash.
            if (e.kind != plat::ScriptEvent::Kind::Async && (e.finger < 0 || e.finger >= plat::kFingers)) std::abort();
          }
        },
});

}  // namespace
