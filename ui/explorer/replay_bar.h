// The explorer's replay: a play/pause button, a slider over the steps to
// scrub, and a speed in steps a second, driving the current step by a timer
// at 33 frames a second. The window shows the step on the current view
// (TExplorerView::ShowReplay). Space plays and pauses anywhere in the bar's
// window.
#pragma once

#include <cstdint>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QPushButton;
class QSlider;

class TReplayBar : public QWidget {
    Q_OBJECT

public:
    explicit TReplayBar(QWidget* parent = nullptr);

    // A run of steps 0 to lastStep: paused, no step shown (-1).
    void SetLastStep(std::int64_t lastStep);
    std::int64_t Step() const { return step_; }
    bool Playing() const { return timer_.isActive(); }
    // Steps a second at the chosen speed.
    double Speed() const;
    // Milliseconds between two frames.
    int FrameInterval() const { return timer_.interval(); }

    void Play();
    void Pause();
    void TogglePlay();
    // Shows step (held to 0..lastStep), or -1: none.
    void SetStep(std::int64_t step);
    // Moves on by seconds at the speed; at the last step it pauses there.
    // The timer calls it with the time since the frame before.
    void Advance(double seconds);

    QPushButton* bplay;
    QSlider* sstep;
    QComboBox* cspeed;
    QPushButton* bstop;

signals:
    // The step to show, -1 for none.
    void stepChanged(std::int64_t step);

private:
    void ShowPlaying();

    std::int64_t lastStep_ = 0;
    std::int64_t step_ = -1;
    double fraction_ = 0.0;  // of a step, carried to the next frame
    QTimer timer_;
    QElapsedTimer clock_;
};
