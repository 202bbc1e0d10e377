// TReplayBar: each frame moves the step by the speed times the time since
// the frame before, so a late frame does not slow the replay down.
#include "ui/explorer/replay_bar.h"
#include "ui/window/interface_language.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>

namespace {

// 30 frames a second at the least: 33 ms a frame.
constexpr int kFrameMs = 30;
// Steps a second offered, the default third.
constexpr double kSpeeds[] = {30, 100, 300, 1000, 3000, 10000, 100000};
constexpr int kDefaultSpeed = 2;

}  // namespace

TReplayBar::TReplayBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wreplay"));
    setAccessibleName(Translated("Воспроизведение"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    bplay = new QPushButton(this);
    bplay->setObjectName(QStringLiteral("bplay"));
    bstop = new QPushButton(Translated("Сброс"), this);
    bstop->setObjectName(QStringLiteral("bstop"));
    bstop->setAccessibleName(Translated("Сброс воспроизведения"));
    bstop->setToolTip(Translated("Остановить и убрать движущуюся точку"));

    sstep = new QSlider(Qt::Horizontal, this);
    sstep->setObjectName(QStringLiteral("sstep"));
    sstep->setAccessibleName(Translated("Шаг воспроизведения"));
    sstep->setRange(0, 0);

    auto* speedLabel = new QLabel(Translated("&Скорость:"), this);
    speedLabel->setObjectName(QStringLiteral("lspeed"));
    speedLabel->setAccessibleName(Translated("Скорость"));
    cspeed = new QComboBox(this);
    cspeed->setObjectName(QStringLiteral("cspeed"));
    cspeed->setAccessibleName(Translated("Скорость воспроизведения"));
    for (const double speed : kSpeeds)
        cspeed->addItem(Translated("%1 шаг./с").arg(speed), speed);
    cspeed->setCurrentIndex(kDefaultSpeed);
    speedLabel->setBuddy(cspeed);

    layout->addWidget(bplay);
    layout->addWidget(bstop);
    layout->addWidget(sstep, 1);
    layout->addWidget(speedLabel);
    layout->addWidget(cspeed);

    timer_.setInterval(kFrameMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const double seconds = static_cast<double>(clock_.restart()) / 1000.0;
        Advance(seconds);
    });
    connect(bplay, &QPushButton::clicked, this, &TReplayBar::TogglePlay);
    connect(bstop, &QPushButton::clicked, this, [this] {
        Pause();
        SetStep(-1);
    });
    connect(sstep, &QSlider::valueChanged, this, [this](int value) {
        if (value != step_)
            SetStep(value);
    });
    // Space plays and pauses anywhere in the window, the views included.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::WindowShortcut);
    connect(space, &QShortcut::activated, this, &TReplayBar::TogglePlay);
    ShowPlaying();
}

double TReplayBar::Speed() const {
    return cspeed->currentData().toDouble();
}

void TReplayBar::SetLastStep(std::int64_t lastStep) {
    Pause();
    lastStep_ = std::max<std::int64_t>(lastStep, 0);
    // A slider holds an int: runs longer than 2^31 - 1 steps are not
    // made (the step count is a 32-bit integer).
    sstep->setRange(0, static_cast<int>(lastStep_));
    SetStep(-1);
}

void TReplayBar::Play() {
    if (Playing())
        return;
    // From the start once the end has been reached, or nothing was shown.
    if (step_ < 0 || step_ >= lastStep_)
        SetStep(0);
    fraction_ = 0.0;
    clock_.start();
    timer_.start();
    ShowPlaying();
}

void TReplayBar::Pause() {
    timer_.stop();
    ShowPlaying();
}

void TReplayBar::TogglePlay() {
    if (Playing()) {
        Pause();
    } else {
        Play();
    }
}

void TReplayBar::SetStep(std::int64_t step) {
    const std::int64_t held = step < 0 ? -1 : std::min(step, lastStep_);
    if (held == step_)
        return;
    step_ = held;
    {
        const QSignalBlocker quiet(sstep);
        sstep->setValue(static_cast<int>(std::max<std::int64_t>(step_, 0)));
    }
    emit stepChanged(step_);
}

void TReplayBar::Advance(double seconds) {
    const double steps = Speed() * std::max(seconds, 0.0) + fraction_;
    const double whole = std::floor(steps);
    fraction_ = steps - whole;
    const std::int64_t next = std::max<std::int64_t>(step_, 0) + static_cast<std::int64_t>(whole);
    if (next >= lastStep_) {
        SetStep(lastStep_);
        Pause();
        return;
    }
    SetStep(next);
}

void TReplayBar::ShowPlaying() {
    const QString caption = Playing() ? Translated("Пауза") : Translated("Пуск");
    bplay->setText(caption);
    bplay->setAccessibleName(Translated("%1 (пробел)").arg(caption));
}
