/*
 * Turns drawing calls into a list of Call records that tests can search. The setters keep the
 * colours and line width, and Line, LineBy and MoveTo keep the current point; later calls copy
 * this state into their records, so a record shows what was in force when it was made. Tests read
 * calls directly, or use Of to filter and First and Last to compare drawing order. Forget empties
 * the list between two phases of a test but leaves colours, width and current point as they were.
 */
#pragma once
// A drawing surface that records every call, with LineBy resolved to absolute end points,
// so that tests can check what was drawn, in which order, colour and line width.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "view/DrawingSurface.h"

namespace vost::testing {

enum class Op {
    Scale,
    BackColor,
    ForeColor,
    LineWidth,
    Clear,
    Line,
    Box,
    FilledBox,
    Circle,
    MoveTo,
    Print
};

// One recorded call. Fields that an operation does not use keep their zero or default value, so a
// Scale or MoveTo record has width 0 whatever width is set.
struct Call {
    Op op = Op::Clear;
    Single x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Scale: left, top, right, bottom; Circle: x, y, r
    Rgb color;                              // colour used (lines, boxes, text, colours set)
    int width = 0;                          // line width in force
    bool relative = false;                  // a Line that came from LineBy
    std::string text;
};

class RecordingSurface : public DrawingSurface {
  public:
    explicit RecordingSurface(int pixelWidth = 442, int pixelHeight = 372)
        : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight) {}

    std::vector<Call> calls;

    void SetScale(Single l, Single t, Single r, Single b) override {
        Add(Make(Op::Scale, l, t, r, b));
    }
    void SetBackColor(Rgb c) override {
        back_ = c;
        Add(Make(Op::BackColor, 0, 0, 0, 0, c));
    }
    void SetForeColor(Rgb c) override {
        fore_ = c;
        Add(Make(Op::ForeColor, 0, 0, 0, 0, c));
    }
    void SetLineWidth(int w) override {
        width_ = w;
        Add(Make(Op::LineWidth, 0, 0, 0, 0, {}, w));
    }
    // Recorded with the background colour, which is what the canvas is cleared to. Earlier records
    // stay in the list, so a test can see what was drawn before the clearing.
    void Clear() override { Add(Make(Op::Clear, 0, 0, 0, 0, back_)); }
    void Line(Single x1, Single y1, Single x2, Single y2, Rgb c) override {
        Add(Make(Op::Line, x1, y1, x2, y2, c, width_));
        // The end becomes the current point, from which a following LineBy starts. Boxes and
        // circles leave that point alone.
        x_ = x2;
        y_ = y2;
    }
    void LineBy(Single dx, Single dy) override {
        // The record must be made before the point moves. After a Line ending at (10, 5),
        // LineBy(5, -2) is recorded as (10, 5) to (15, 3).
        Add(Make(Op::Line, x_, y_, x_ + dx, y_ + dy, fore_, width_, true));
        x_ += dx;
        y_ += dy;
    }
    void Box(Single x1, Single y1, Single x2, Single y2, Rgb c) override {
        Add(Make(Op::Box, x1, y1, x2, y2, c, width_));
    }
    void FilledBox(Single x1, Single y1, Single x2, Single y2, Rgb c) override {
        Add(Make(Op::FilledBox, x1, y1, x2, y2, c, width_));
    }
    void Circle(Single x, Single y, Single r, Rgb c) override {
        Add(Make(Op::Circle, x, y, r, 0, c, width_));
    }
    void MoveTo(Single x, Single y) override {
        x_ = x;
        y_ = y;
        Add(Make(Op::MoveTo, x, y));
    }
    void Print(const std::string& text) override {
        // Text is placed at the current point in the foreground colour; the point does not
        // advance, so a second Print lands on the same place.
        Add(Make(Op::Print, x_, y_, 0, 0, fore_, width_, false, text));
    }
    Rgb ForeColor() const override { return fore_; }
    int LineWidth() const override { return width_; }
    int PixelWidth() const override { return pixelWidth_; }
    int PixelHeight() const override { return pixelHeight_; }

    // Returns copies in call order. They stay valid after Forget, but a reference into the
    // returned vector needs that vector to be kept.
    std::vector<Call> Of(Op op) const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [op](const Call& c) { return c.op == op; });
        return out;
    }
    std::vector<Call> Of(Op op, Rgb color) const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const Call& c) { return c.op == op && c.color == color; });
        return out;
    }
    // Position of the first and last call matching, -1 when none.
    template <class Pred>
    int First(Pred pred) const {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (pred(calls[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    template <class Pred>
    int Last(Pred pred) const {
        // The index is unsigned, so it is tested before it is lowered: three calls are visited as
        // 2, 1, 0, and an empty list ends the loop at once.
        for (std::size_t i = calls.size(); i-- > 0;) {
            if (pred(calls[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void Forget() { calls.clear(); }

  private:
    static Call Make(Op op, Single x1 = 0, Single y1 = 0, Single x2 = 0, Single y2 = 0,
                     Rgb color = {}, int width = 0, bool relative = false, std::string text = {}) {
        Call call;
        call.op = op;
        call.x1 = x1;
        call.y1 = y1;
        call.x2 = x2;
        call.y2 = y2;
        call.color = color;
        call.width = width;
        call.relative = relative;
        call.text = std::move(text);
        return call;
    }
    void Add(Call call) { calls.push_back(std::move(call)); }

    int pixelWidth_, pixelHeight_;
    // White background, black foreground and width 1 hold until a setter is called.
    Rgb back_{255, 255, 255}, fore_{0, 0, 0};
    int width_ = 1;
    Single x_ = 0, y_ = 0;
};

}  // namespace vost::testing
