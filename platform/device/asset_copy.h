#pragma once
// The platform's report that the shipped assets are in place: one asynchronous
// answer per launch whose map has "id" = "assets_copy". The shipped assets are read
// where they lie, so the answer only waits platform setting [assets] copy_delay_s
// (seconds, default 0: the first frame; negative: never sent).
namespace plat {

class Engine;

// Arms the answer for this engine's run; a second call changes nothing.
void start_asset_copy(Engine& engine);

}  // namespace plat
