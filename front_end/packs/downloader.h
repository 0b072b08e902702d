#pragma once
// The persistent background downloader of the game packs.
#include "platform/runtime/instance.h"

class downloader : public plat::Instance {
  OBJECT(downloader, plat::Instance)

 public:
  void on_create() override;
};
