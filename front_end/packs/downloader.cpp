#include "front_end/packs/downloader.h"

void downloader::on_create() { persistent = true; }
