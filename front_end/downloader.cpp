/*
 * Marks the object persistent on creation, so it survives room changes.
 */
#include "front_end/downloader.h"

void downloader::on_create() { persistent = true; }
