// Animation curve files.
#include "platform/curves/curve.h"
#include "tests/fuzz/fuzz.h"

namespace {

const fuzz::Add curve({
    .name = "curve",
    .corpus = {fuzz::asset("sd/ipromo/flag_curve.json"),
               R"({"channels": [{"name": "a", "type": "smooth", "points": [[0, 0], [0.2, 5], [0.2, 9], [1, -3]]},
                                {"points": [[0.5, 1]]}]})"},
    .read =
        [](const std::string& path) {
          const plat::Curve c = plat::load_curve(path);
          // Channels run from one before the first to one past the last: two channels give -1, 0,
          // 1 and 2. The times -1 and 2 fall outside the seeds' points.
          for (int ch = -1; ch <= c.channel_count(); ++ch)
            for (double t : {-1.0, 0.0, 0.3, 0.5, 1.0, 2.0}) (void)c.value(ch, t);
        },
});

}  // namespace
