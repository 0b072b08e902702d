#pragma once
// Shelf packing of image frames into square texture pages, so that sprites of
// different images share a texture and draw in one batch.
#include <vector>

namespace plat {

class Atlas {
 public:
  struct Place {
    int page = -1;
    int x = 0, y = 0;  // top-left of the reserved block, pixels
  };
  // Pages of size x size pixels. Every page starts with a white block of
  // kWhiteSize x kWhiteSize pixels at (0, 0) for untextured primitives.
  explicit Atlas(int size) : size_(size) {}
  int page_size() const { return size_; }
  int pages() const { return static_cast<int>(pages_.size()); }
  // Reserves w x h pixels; page -1 when the block is larger than a page.
  // A new page is opened when no open page has room (see new_pages()).
  Place reserve(int w, int h);
  // Pages opened by reserve() since the last call, to be created by the caller.
  std::vector<int> new_pages();

  static constexpr int kWhiteSize = 4;

 private:
  struct Shelf {
    int y, h, x;
  };
  struct Page {
    std::vector<Shelf> shelves;
    int next_y = 0;
  };
  bool fit(Page& p, int w, int h, Place& out, int index);
  int size_;
  std::vector<Page> pages_;
  std::vector<int> fresh_;
};

}  // namespace plat
