// The 2D view widget: input turns into frames, frames into pictures drawn by
// present/view_drawing on a raster of the widget's device size. The picture
// without the replay is kept, so a replay frame costs a copy and its tail.
#include "ui/explorer/view2d_widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include "present/explorer/nearest_sample.h"
#include "present/explorer/preview_curves.h"
#include "present/explorer/view_texts.h"
#include "present/listing/format_real.h"
#include "qtgui/utf8_text.h"
#include "ui/window/interface_language.h"

namespace {

// Scale factor of one zoom step. ZoomIn uses it as it is and ZoomOut uses its reciprocal, 0.8, so
// one undoes the other. The wheel raises it to the number of notches: two notches give 1.5625.
constexpr double kZoomStep = 1.25;

}  // namespace

TView2dWidget::TView2dWidget(std::unique_ptr<TViewSource> source, QWidget* parent)
    : TExplorerView(parent), source_(std::move(source)) {
    setAccessibleName(Translated(source_->AccessibleName().c_str()));
    Describe();
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends move events only while a button is held, and the hover lookup in
    // mouseMoveEvent would get nothing.
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Single shot, and started again by each call of Moving: it fires once, kSettleMs after the
    // last move of the frame.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // Cleared before the redraw, so that DrawBase takes the exact curves this time. If the
        // kept picture was already drawn from them, there is nothing to redo.
        moving_ = false;
        if (basePreview_)
            Invalidate();
    });
}

void TView2dWidget::Moving() {
    moving_ = true;
    settle_.start();
}

TView2dWidget::~TView2dWidget() = default;

// A null run is allowed: it empties the curves and marks, and the bounds then come from those
// empty lists. The lists must therefore be filled or cleared before bounds_ is set.
void TView2dWidget::ShowRun(std::shared_ptr<const TViewRun> run) {
    run_ = std::move(run);
    curves_.clear();
    marks_.clear();
    if (run_) {
        curves_ = source_->Curves(*run_);
        marks_ = source_->Marks(*run_);
    }
    // The kept fit is checked against the widget's size alone, so it has to be dropped here: at an
    // unchanged size Frame would go on returning the fit of the run before.
    fit_.reset();
    bounds_ = run_ ? source_->Bounds(*run_) : ViewBounds(curves_, marks_);
    // A new run shows all of its data: a zoom made on the run before framed
    // that run's range (t to 70,000 of a long run left a short one squeezed
    // at the left), and its history leads back only to that run's frames.
    frame_.reset();
    history_.clear();
    emit historyChanged(false);
    pinned_ = -1;
    hovered_ = -1;
    replay_ = -1;
    Invalidate();
}

// The separator appears in the picture's tick texts and in the accessible description, and
// Invalidate renews both.
void TView2dWidget::SetSeparator(std::string separator) {
    if (separator == separator_)
        return;
    separator_ = std::move(separator);
    Invalidate();
}

// Qt's events give logical pixels while frames count device pixels. At a scale of 2 the point (10,
// 20) becomes (20, 40).
QPointF TView2dWidget::Device(QPointF logical) const {
    return logical * Scale();
}

// The user's frame wins and is adapted to the present size. Otherwise the fit is computed on
// demand and kept in the mutable fit_ until the width or height differs.
TViewFrame TView2dWidget::Frame() const {
    const std::int32_t w = DeviceWidth();
    const std::int32_t h = DeviceHeight();
    if (frame_)
        return frame_->At(w, h);
    if (!fit_ || fit_->width != w || fit_->height != h) {
        fit_ = run_ ? source_->Fit(*run_, w, h) : FitFrame(bounds_, w, h, kFitMargin);
        // A source fits its curves; where the marks lie too far off for that
        // frame to be zoomed or moved (a curve of 10^-9 beside equilibria
        // at 8), the view fits all it may be moved over.
        if (!FrameIsUsable(*fit_, bounds_))
            fit_ = FitFrame(bounds_, w, h, kFitMargin);
    }
    return *fit_;
}

// The size is the surface's, not the widget's, so an export of another size gets the same frame
// adapted to it.
TViewPicture TView2dWidget::Picture(std::int32_t width, std::int32_t height) const {
    TViewPicture picture;
    picture.frame = Frame().At(width, height);
    picture.curves = curves_;
    picture.marks = marks_;
    picture.hLabel = source_->HLabel();
    picture.vLabel = source_->VLabel();
    picture.replayStep = replay_;
    // The drawing takes a whole scale of at least 1: 1.25 is rounded to 1, and 1.5 to 2.
    picture.scale = std::max(1, static_cast<int>(std::lround(Scale())));
    picture.separator = separator_;
    return picture;
}

void TView2dWidget::DrawOn(TSurface& surface) const {
    DrawView(surface, Picture(surface.Width(), surface.Height()));
}

// Draws the base alone, so the replay's moving point stays out of an exported picture. Like
// DrawOn, it takes the full curves even while a drag is showing the preview.
void TView2dWidget::DrawExported(TSurface& surface) const {
    DrawViewBase(surface, Picture(surface.Width(), surface.Height()));
}

void TView2dWidget::ShowReplay(std::int64_t step) {
    if (step == replay_)
        return;
    replay_ = step;
    // Only the replay's part is dropped; the kept base picture still holds, which keeps a replay
    // frame cheap.
    ForgetReplay();
}

std::string TView2dWidget::Readout(std::int64_t step, std::string_view separator) const {
    return run_ ? source_->Readout(*run_, step, separator) : std::string();
}

// An unusable frame is refused before anything changes, the history included. This is what stops
// repeated zooming or panning at the limit.
bool TView2dWidget::SetFrame(const TViewFrame& frame, bool remember) {
    if (!FrameIsUsable(frame, bounds_))
        return false;
    if (remember) {
        // What is stored is the optional itself. An empty entry stands for the source's fit, so
        // going back to it fits the run again at whatever size the widget then has.
        history_.push_back(frame_);
        emit historyChanged(true);
    }
    frame_ = frame;
    Invalidate();
    // The data moved on the screen, so another sample may now lie under a pointer at rest.
    HoverAgain();
    return true;
}

void TView2dWidget::Invalidate() {
    ForgetPicture();
    Describe();
}

void TView2dWidget::Describe() {
    QString text = Translated(
        "Колесо мыши масштабирует, перетаскивание сдвигает, перетаскивание с Shift "
        "увеличивает выделенную рамку, щелчок закрепляет ближайший отсчёт. Клавиши: + и − "
        "масштаб, стрелки сдвиг, Home весь график, Backspace назад, Ctrl+стрелки — соседний "
        "шаг закреплённого отсчёта.");
    // Without a run the text ends after the usage help, as there is no range to tell.
    if (run_) {
        const TViewFrame f = Frame();
        const auto range = [this](const std::string& label, double from, double to) {
            // The three texts go in by one call of arg, which replaces the markers in a single
            // pass: a percent sign inside a label is not taken for a marker.
            return Translated("%1 от %2 до %3")
                .arg(FromUtf8(label), FromUtf8(FormatReal(from, separator_)),
                     FromUtf8(FormatReal(to, separator_)));
        };
        text += Translated(" Видно: ") + range(source_->HLabel(), f.Left(), f.Right()) +
                QStringLiteral("; ") + range(source_->VLabel(), f.Bottom(), f.Top()) +
                QStringLiteral(".");
    }
    // Frame changes call this again and again, so an unchanged text is not set a second time.
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

bool TView2dWidget::ZoomIn() {
    const TViewFrame f = Frame();
    return SetFrame(f.Zoomed(kZoomStep, f.width / 2.0, f.height / 2.0), true);
}

bool TView2dWidget::ZoomOut() {
    const TViewFrame f = Frame();
    return SetFrame(f.Zoomed(1.0 / kZoomStep, f.width / 2.0, f.height / 2.0), true);
}

void TView2dWidget::Fit() {
    if (!frame_)
        return;
    // With a user's frame in place the fit is itself a step of the history, so Back undoes it.
    // When the fit is already shown, the return above keeps an empty step from being added.
    history_.push_back(frame_);
    emit historyChanged(true);
    frame_.reset();
    Invalidate();
    HoverAgain();
}

bool TView2dWidget::Back() {
    if (history_.empty())
        return false;
    // The entry may be empty, which brings back the fit. The frame being left is not stored, so
    // there is no way forward again.
    frame_ = history_.back();
    history_.pop_back();
    emit historyChanged(CanGoBack());
    Invalidate();
    HoverAgain();
    return true;
}

// A step outside the run leaves the earlier pin alone. A valid one is signalled even when it is
// the step already pinned.
void TView2dWidget::Pin(std::int64_t step) {
    if (!run_ || step < 0 || step > run_->lastStep)
        return;
    pinned_ = step;
    // The ring is painted by paintEvent over the kept picture, so a plain update is enough and the
    // curves need not be drawn again.
    update();
    emit samplePinned(step);
}

void TView2dWidget::HoverAgain() {
    if (pointer_ && !pressAt_)
        Hover(*pointer_);
}

// Finds the sample near a point in logical pixels; -1 means no run or nothing within reach.
// Listeners hear of it only when the step changes, not on each move of the pointer.
void TView2dWidget::Hover(QPointF logical) {
    std::int64_t step = -1;
    if (run_) {
        const QPointF at = Device(logical);
        // The point and the frame are in device pixels, so the radius is scaled too and keeps its
        // size on the screen.
        if (const auto nearest =
                NearestSample(curves_, Frame(), at.x(), at.y(), kPickRadius * Scale()))
            step = nearest->step;
    }
    if (step != hovered_) {
        hovered_ = step;
        update();
        emit sampleHovered(step);
    }
}

bool TView2dWidget::ViewEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // An equilibrium under the pointer tells its values.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = Device(help->pos());
        const TViewFrame f = Frame();
        const double reach = kPickRadius * Scale();
        for (const TViewMark& m : marks_) {
            // A level mark is met anywhere along its row, so only the vertical distance counts for
            // it; other marks need both distances within reach. The first mark that matches is
            // told, in the order of marks_, even if a later one is nearer.
            const bool near = std::fabs(f.Row(m.v) - at.y()) <= reach &&
                              (m.level || std::fabs(f.Column(m.u) - at.x()) <= reach);
            if (near) {
                QToolTip::showText(help->globalPos(), FromUtf8(MarkText(m, separator_)), this);
                return true;
            }
        }
        // No mark is near: a tip left from an earlier one is taken away, and the ignored event
        // tells Qt that none is shown.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return TExplorerView::ViewEvent(event);
}

void TView2dWidget::DrawBase(TSurface& surface) {
    TViewPicture picture = Picture(surface.Width(), surface.Height());
    std::vector<TViewCurve> preview;
    // At rest the preview is not even computed. The result is remembered, because the settle timer
    // redraws only a picture that was made from a preview.
    basePreview_ = moving_ && PreviewCurves(curves_, kPreviewPoints, preview);
    if (basePreview_)
        picture.curves = preview;
    DrawViewBase(surface, picture);
}

void TView2dWidget::DrawReplay(TSurface& surface) {
    DrawViewReplay(surface, Picture(surface.Width(), surface.Height()));
}

void TView2dWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintPicture(painter, run_ != nullptr, replay_ >= 0);
    // Without a run there are no pointer marks and no focus frame, only what PaintPicture gives.
    if (!run_)
        return;
    // Pointer marks: on the screen only, never in DrawOn's picture.
    const TViewFrame f = Frame();
    // Rings the step on each curve that has it, so a view of several curves may show several rings
    // for one sample. A step of -1 draws nothing.
    const auto ring = [&](std::int64_t step, const QColor& color) {
        if (step < 0 || curves_.empty())
            return;
        for (const TViewCurve& c : curves_) {
            const std::int64_t i = PointAtStep(c, step);
            if (i < 0)
                continue;
            // The painter works in logical pixels, so the frame's device position is scaled back:
            // column 300 at a scale of 2 is 150.
            const QPointF at(f.Column(c.U(i)) / Scale(), f.Row(c.V(i)) / Scale());
            painter.setPen(QPen(color, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at, 6, 6);
        }
    };
    ring(hovered_, QColor(0x80, 0x80, 0x80));
    // Painted after the hovered ring, so the pinned colour stays visible when both are the same
    // step.
    ring(pinned_, QColor(0xE0, 0x60, 0x00));
    if (pressAt_ && boxing_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // A box pulled up or to the left has a negative height or width; normalized makes it a
        // proper rectangle.
        painter.drawRect(QRectF(*pressAt_, lastAt_).normalized());
    }
    PaintFocusFrame(painter);
}

void TView2dWidget::resizeEvent(QResizeEvent* event) {
    TExplorerView::resizeEvent(event);
    // The fit, the labels' place and the raster all depend on the size, so the whole picture is
    // made anew.
    Invalidate();
}

void TView2dWidget::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel. Finer devices send less: 30 is a quarter of
    // a notch and zooms by about 1.057. A negative value zooms out.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0 || !run_) {
        event->ignore();
        return;
    }
    // Set before SetFrame, which looks up the sample under this point again once the frame has
    // changed.
    pointer_ = event->position();
    const QPointF at = Device(event->position());
    Moving();
    SetFrame(Frame().Zoomed(std::pow(kZoomStep, notches), at.x(), at.y()), true);
    event->accept();
}

void TView2dWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TExplorerView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressAt_ = event->position();
    lastAt_ = event->position();
    // Shift is read at the press alone; letting go of it during the drag does not turn the box
    // into a pan.
    boxing_ = (event->modifiers() & Qt::ShiftModifier) != 0;
    moved_ = false;
    frameAtPress_ = frame_;
}

void TView2dWidget::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position();
    if (!pressAt_) {
        Hover(event->position());
        return;
    }
    const QPointF at = event->position();
    // Until the pointer has gone kClickSlack from the press, counted as |dx| + |dy|, the press may
    // still be a click. Once past it, moved_ keeps it a drag even if the pointer comes back.
    // lastAt_ still holds the press point, so the first pan makes up the distance held back.
    if (!moved_ && (at - *pressAt_).manhattanLength() < kClickSlack)
        return;
    moved_ = true;
    if (boxing_) {
        lastAt_ = at;
        update();
        return;
    }
    const QPointF delta = Device(at - lastAt_);
    lastAt_ = at;
    Moving();
    // Each step of a drag is one pan; the history takes the frame before the
    // press once the drag ends.
    SetFrame(Frame().Panned(delta.x(), delta.y()), false);
}

void TView2dWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressAt_) {
        TExplorerView::mouseReleaseEvent(event);
        return;
    }
    const QPointF from = *pressAt_;
    // Cleared before the frame changes below, since HoverAgain does nothing while a press is held;
    // the start of the drag is kept in from.
    pressAt_.reset();
    if (!moved_) {
        // A click pins the sample nearest it.
        if (run_) {
            const QPointF at = Device(event->position());
            if (const auto nearest =
                    NearestSample(curves_, Frame(), at.x(), at.y(), kPickRadius * Scale()))
                Pin(nearest->step);
        }
        return;
    }
    if (boxing_) {
        boxing_ = false;
        const QPointF a = Device(from);
        const QPointF b = Device(event->position());
        // A box under 4 device pixels in either direction is dropped, as too thin to zoom into.
        if (std::fabs(a.x() - b.x()) >= 4 && std::fabs(a.y() - b.y()) >= 4)
            SetFrame(Frame().Boxed(a.x(), a.y(), b.x(), b.y()), true);
        // Repaints even if the box was dropped or its frame refused, so that the dashed outline
        // goes away.
        update();
        return;
    }
    // The drag's pan goes on the history as one step.
    history_.push_back(frameAtPress_);
    emit historyChanged(true);
    HoverAgain();
}

void TView2dWidget::keyPressEvent(QKeyEvent* event) {
    const TViewFrame f = Frame();
    // An arrow pans by a tenth of the view: 80 device pixels at a width of 800.
    const double dx = f.width / 10.0;
    const double dy = f.height / 10.0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const std::int64_t stride = (event->modifiers() & Qt::ShiftModifier) != 0 ? 100 : 1;
    switch (event->key()) {
        case Qt::Key_Plus:
        // On many keyboards plus shares its key with the equals sign, so it works without Shift
        // too.
        case Qt::Key_Equal:
            ZoomIn();
            return;
        case Qt::Key_Minus:
            ZoomOut();
            return;
        case Qt::Key_Home:
            Fit();
            return;
        case Qt::Key_Backspace:
            Back();
            return;
        case Qt::Key_Left:
            if (alt) {
                Back();
            } else if (ctrl) {
                // Held at step 0. With nothing pinned, pinned_ is -1 and the result is 0, so the
                // key pins the first step.
                Pin(std::max<std::int64_t>(0, pinned_ - stride));
            } else {
                // Panned moves the data, as in a drag: it goes right, and what lay beyond the left
                // edge comes into view.
                SetFrame(f.Panned(dx, 0), true);
            }
            return;
        case Qt::Key_Right:
            if (ctrl) {
                // Held at the last step. From no pin a plain press gives step 0, and one with
                // Shift gives -1 + 100 = 99. Without a run Pin gets -1 and refuses it.
                Pin(run_ ? std::min<std::int64_t>(run_->lastStep, pinned_ + stride) : -1);
            } else {
                SetFrame(f.Panned(-dx, 0), true);
            }
            return;
        case Qt::Key_Up:
            SetFrame(f.Panned(0, dy), true);
            return;
        case Qt::Key_Down:
            SetFrame(f.Panned(0, -dy), true);
            return;
        default:
            break;
    }
    TExplorerView::keyPressEvent(event);
}

void TView2dWidget::leaveEvent(QEvent* event) {
    // With no pointer stored, later frame changes from the keys or the settling timer look up no
    // sample.
    pointer_.reset();
    if (hovered_ >= 0) {
        hovered_ = -1;
        update();
        emit sampleHovered(-1);
    }
    TExplorerView::leaveEvent(event);
}
