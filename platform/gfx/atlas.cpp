/*
 * Hands out blocks from the first page with room, on the first shelf that is tall enough and has
 * width left, or else on a new shelf below the others.
 */
#include "platform/gfx/atlas.h"

#include <cstddef>

namespace plat {

bool Atlas::fit(Page& p, int w, int h, Place& out, int index) {
  for (Shelf& s : p.shelves) {
    if (h <= s.h && s.x + w <= size_) {
      out = {index, s.x, s.y};
      s.x += w;
      return true;
    }
  }
  if (p.next_y + h > size_ || w > size_) return false;
  p.shelves.push_back({p.next_y, h, w});
  out = {index, 0, p.next_y};
  p.next_y += h;
  return true;
}

Atlas::Place Atlas::reserve(int w, int h) {
  Place out;
  if (w > size_ || h > size_ || w <= 0 || h <= 0) return out;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (fit(pages_[i], w, h, out, static_cast<int>(i))) return out;
  }
  Page p;
  // The white block forms the first shelf: blocks up to 4 pixels high may follow it, taller ones
  // start at y = 4.
  p.shelves.push_back({0, kWhiteSize, kWhiteSize});
  p.next_y = kWhiteSize;
  pages_.push_back(p);
  const int index = static_cast<int>(pages_.size()) - 1;
  fresh_.push_back(index);
  fit(pages_.back(), w, h, out, index);
  return out;
}

std::vector<int> Atlas::new_pages() {
  std::vector<int> out;
  out.swap(fresh_);
  return out;
}

}  // namespace plat
