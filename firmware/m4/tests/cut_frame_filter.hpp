// What the computer's agent makes of the frames Sync IN brings: a frame the
// firmware had to cut is completed up to its length and followed, in the
// same transfer, by the cut mark, a frame of the one byte 0xC1, which is no
// msgpack value and which the renderer never sends. The frames parsed from
// one transfer are kept until it has been parsed whole; a frame followed by
// the mark is dropped.
#pragma once

#include <cstddef>
#include <vector>

namespace m4_test {

class CutFrameFilter {
 public:
  // One frame's payload, as the parser hands it over.
  void take(const std::byte *data, std::size_t size) {
    if (size != 1 || data[0] != kMark) {
      frames_.emplace_back(data, data + size);
    } else if (!frames_.empty()) {
      frames_.pop_back();
      ++cut_;
    }
  }

  // Once the transfer is parsed: every whole frame, in order.
  template <typename Deliver>
  void deliver(Deliver &&deliverOne) {
    std::vector<std::vector<std::byte>> frames;
    frames.swap(frames_);
    for (const auto &frame : frames) {
      deliverOne(frame.data(), frame.size());
    }
  }

  // The frames dropped as cut so far.
  int cut() const { return cut_; }

 private:
  static constexpr std::byte kMark{0xC1};
  std::vector<std::vector<std::byte>> frames_;
  int cut_ = 0;
};

}  // namespace m4_test
