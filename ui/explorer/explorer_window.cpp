// The explorer window's controls and how they follow the current view.
#include "ui/explorer/explorer_window.h"

#include <numeric>

#include <QAction>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include "present/explorer/view_texts.h"
#include "qtgui/utf8_text.h"
#include "ui/explorer/explorer_view.h"
#include "ui/explorer/explorer_views.h"
#include "ui/explorer/replay_bar.h"
#include "ui/explorer/view_export.h"
#include "ui/window/interface_language.h"
#include "ui/window/posted_work.h"

namespace {

// A readout of the status line. It takes the width its column has and never
// asks for more: its text grows with the numbers under the pointer, and as a
// minimum width it widened the window (1000 to 1030 pixels over 10^6 steps),
// which then stayed so. A text longer than its room is drawn cut with an
// ellipsis, so that a number cut short never reads as another number; the
// label keeps the whole text, to select, copy and read aloud.
class TReadoutLabel : public QLabel {
public:
    explicit TReadoutLabel(QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect room = contentsRect();
        const QFontMetrics metrics = fontMetrics();
        if (metrics.horizontalAdvance(text()) <= room.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawItemText(
            &painter, room,
            static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
            isEnabled(), metrics.elidedText(text(), Qt::ElideRight, room.width()),
            foregroundRole());
    }
};

template <typename TLabel = QLabel>
QLabel* MakeStatusLabel(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* label = new TLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(accessibleName);
    // Read and copied from the keyboard as well.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

}  // namespace

TExplorerWindow::TExplorerWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("fExplorer"));
    setWindowTitle(Translated("Исследование"));
    setAccessibleName(Translated("Исследование"));
    resize(1000, 700);

    tviews = new QTabWidget(this);
    tviews->setObjectName(QStringLiteral("tviews"));
    tviews->setAccessibleName(Translated("Виды"));
    for (const TNamedView& named : MakeExplorerViews(tviews)) {
        views_.push_back(named.view);
        tviews->addTab(named.view, named.title);
        TExplorerView* view = named.view;
        connect(view, &TExplorerView::sampleHovered, this, [this, view](std::int64_t step) {
            ShowSample(lhover, "Под указателем", view, step);
        });
        connect(view, &TExplorerView::samplePinned, this, [this, view](std::int64_t step) {
            ShowSample(lpinned, "Закреплён", view, step);
            if (run_ && run_->detailed && onPinnedInDetailedRun)
                onPinnedInDetailedRun(step);
        });
        connect(view, &TExplorerView::historyChanged, this, [this] { UpdateActions(); });
    }
    // The views above three lines of status: the sample under the pointer,
    // the pinned one, each across the whole width (the Lyapunov view's five
    // numbers need it at 1000 pixels), then the run's r and r_H beside the
    // failure note.
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(tviews, 0, 0, 1, 2);
    // The replay under the views, on the current one.
    wreplay = new TReplayBar(central);
    layout->addWidget(wreplay, 1, 0, 1, 2);
    setCentralWidget(central);
    connect(wreplay, &TReplayBar::stepChanged, this, [this](std::int64_t step) {
        if (TExplorerView* view = CurrentView()) {
            view->ShowReplay(step);
            replayed_ = view;
        }
    });
    connect(tviews, &QTabWidget::currentChanged, this, [this] {
        UpdateActions();
        // The replay's point moves to the view now shown.
        if (replayed_ != nullptr)
            replayed_->ShowReplay(-1);
        replayed_ = CurrentView();
        if (replayed_ != nullptr)
            replayed_->ShowReplay(wreplay->Step());
        if (TExplorerView* view = CurrentView())
            view->setFocus();
    });

    tbview = addToolBar(Translated("Вид"));
    tbview->setObjectName(QStringLiteral("tbview"));
    tbview->setAccessibleName(Translated("Панель вида"));
    AddViewActions();

    lnote = MakeStatusLabel(this, "lnote", Translated("Примечание"));
    lnote->setText(Translated("Последний расчёт не удался: показан последний удачный."));
    lnote->setAccessibleDescription(lnote->text());
    lnote->setStyleSheet(QStringLiteral("color: #a00000"));
    lnote->hide();
    lhover = MakeStatusLabel<TReadoutLabel>(this, "lhover", Translated("Отсчёт под указателем"));
    lpinned = MakeStatusLabel<TReadoutLabel>(this, "lpinned", Translated("Закреплённый отсчёт"));
    lhopf = MakeStatusLabel(this, "lhopf", Translated("Параметр r и значение Хопфа"));
    layout->addWidget(lhover, 2, 0, 1, 2);
    layout->addWidget(lpinned, 3, 0, 1, 2);
    layout->addWidget(lhopf, 4, 0);
    layout->addWidget(lnote, 4, 1, Qt::AlignRight);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    ShowSample(lhover, "Под указателем", nullptr, -1);
    ShowSample(lpinned, "Закреплён", nullptr, -1);
    UpdateActions();
}

TExplorerWindow::~TExplorerWindow() = default;

// The view's actions, one line each: a new one is a line more here.
void TExplorerWindow::AddViewActions() {
    const auto add = [this](const QString& caption, const QString& name,
                            const QList<QKeySequence>& keys) {
        QAction* action = tbview->addAction(caption);
        action->setObjectName(name);
        action->setToolTip(caption);
        action->setShortcuts(keys);
        // The keys act in the whole window, the view's own keys aside.
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    aback =
        add(Translated("Назад"), QStringLiteral("aback"), {QKeySequence(Qt::ALT | Qt::Key_Left)});
    afit = add(Translated("Весь график"), QStringLiteral("afit"), {});
    azoomin = add(Translated("Крупнее"), QStringLiteral("azoomin"), {QKeySequence::ZoomIn});
    azoomout = add(Translated("Мельче"), QStringLiteral("azoomout"), {QKeySequence::ZoomOut});
    connect(aback, &QAction::triggered, this, [this] {
        if (TExplorerView* view = CurrentView())
            view->Back();
    });
    connect(afit, &QAction::triggered, this, [this] {
        if (TExplorerView* view = CurrentView())
            view->Fit();
    });
    connect(azoomin, &QAction::triggered, this, [this] {
        if (TExplorerView* view = CurrentView())
            view->ZoomIn();
    });
    connect(azoomout, &QAction::triggered, this, [this] {
        if (TExplorerView* view = CurrentView())
            view->ZoomOut();
    });
    aexport = add(Translated("Экспорт…"), QStringLiteral("aexport"),
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    // The export's dialogs run loops of their own: they open once the
    // toolbar's (or the key's) handler has returned.
    connect(aexport, &QAction::triggered, this, Posted(this, [this] {
                if (TExplorerView* view = CurrentView())
                    ExportView(this, *view);
            }));
    // The views' own switches (the 3D view's, with their keys P and T there).
    for (TExplorerView* view : views_)
        tbview->addActions(view->ViewActions());
}

TExplorerView* TExplorerWindow::CurrentView() const {
    return qobject_cast<TExplorerView*>(tviews->currentWidget());
}

std::uint64_t TExplorerWindow::ViewBytes() const {
    return std::accumulate(
        views_.begin(), views_.end(), std::uint64_t{0},
        [](std::uint64_t bytes, const TExplorerView* view) { return bytes + view->Bytes(); });
}

void TExplorerWindow::UpdateActions() {
    TExplorerView* view = CurrentView();
    aback->setEnabled(view != nullptr && view->CanGoBack());
    for (QAction* action : {afit, azoomin, azoomout})
        action->setEnabled(view != nullptr && view->CanZoom());
    // A view's own switches show on the toolbar while it is shown.
    for (TExplorerView* each : views_) {
        for (QAction* action : each->ViewActions())
            action->setVisible(each == view);
    }
    aexport->setEnabled(run_ != nullptr);
}

void TExplorerWindow::ShowRun(std::shared_ptr<const TViewRun> run) {
    run_ = std::move(run);
    for (TExplorerView* view : views_)
        view->ShowRun(run_);
    lnote->hide();
    // A new run starts with no replay point.
    wreplay->SetLastStep(run_ ? run_->lastStep : 0);
    lhopf->setText(run_ ? FromUtf8(HopfText(*run_, separator_)) : QString());
    lhopf->setAccessibleDescription(lhopf->text());
    ShowSample(lhover, "Под указателем", nullptr, -1);
    ShowSample(lpinned, "Закреплён", nullptr, -1);
    UpdateActions();
}

void TExplorerWindow::ShowRunFailed() {
    lnote->show();
}

void TExplorerWindow::SetSeparator(std::string separator) {
    separator_ = std::move(separator);
    for (TExplorerView* view : views_)
        view->SetSeparator(separator_);
    if (run_) {
        lhopf->setText(FromUtf8(HopfText(*run_, separator_)));
        lhopf->setAccessibleDescription(lhopf->text());
    }
}

void TExplorerWindow::ShowView(int index) {
    if (index >= 0 && index < ViewCount())
        tviews->setCurrentIndex(index);
    if (TExplorerView* view = CurrentView())
        view->setFocus();
}

void TExplorerWindow::ShowSample(QLabel* label, const char* caption, const TExplorerView* view,
                                 std::int64_t step) {
    const std::string text = view != nullptr ? view->Readout(step, separator_) : std::string();
    label->setText(Translated(caption) + QStringLiteral(": ") +
                   (text.empty() ? QStringLiteral("—") : FromUtf8(text)));
    // A screen reader reads the name, then this: the value itself.
    label->setAccessibleDescription(label->text());
    label->setToolTip(label->text());
}
