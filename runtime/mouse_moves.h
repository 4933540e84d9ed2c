// Counts mouse moves to new positions; a full-screen run ends on the sixth.
#pragma once

class MouseMoveCounter {
 public:
  static constexpr int kMovesAllowed = 5;

  // Records a move to (x, y); true when this move should end the run.
  bool OnMove(int x, int y) {
    if (x == lastX_ && y == lastY_) return false;
    lastX_ = x;
    lastY_ = y;
    return ++count_ > kMovesAllowed;
  }
  void ResetCount() { count_ = 0; }
  int count() const { return count_; }

 private:
  int lastX_ = -1, lastY_ = -1;
  int count_ = 0;
};
