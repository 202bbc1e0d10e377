// Builds the window control by control at the form's absolute positions and
// connects each control to its handler.
#include "ui/window/uMain.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "core/exceptions.h"
#include "core/memory_budget.h"
#include "core/trajectory.h"
#include "present/listing/about_text.h"
#include "present/plots/plot_rows.h"
#include "qtgui/window_fonts.h"
#include "run/run_calculation.h"
#include "run/start_texts.h"
#include "ui/explorer/explorer_link.h"
#include "ui/listing/listing_view.h"
#include "ui/listing/view_listing.h"
#include "ui/plots/plot_clipboard.h"
#include "ui/plots/plot_image.h"
#include "ui/plots/plot_menu.h"
#include "ui/window/accelerator_click.h"
#include "ui/window/busy_cursor.h"
#include "ui/window/button_glyphs.h"
#include "ui/window/error_box.h"
#include "ui/window/interface_language.h"
#include "ui/window/posted_work.h"
#include "ui/window/run_progress.h"

namespace {

// Opens the explorer on the time view, from anywhere in the window.
constexpr QKeyCombination kExploreKey = Qt::CTRL | Qt::Key_E;

// How long a run's arrays stay aside for a next run of the same length.
constexpr int kKeepArraysMs = 20000;

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const char* caption) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps every blank of the caption, "i  =" included.
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(caption));
    label->setFont(LabelFont());
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, 89, 21);
    // Any length: Qt's default limit of 32767 would cut a longer text silently.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int width,
                        const char* caption, const QIcon& glyph) {
    auto* button = new QPushButton(glyph, Translated(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 25);
    button->setIconSize(QSize(18, 18));
    // Enter on a focused button clicks it, as Space does.
    button->setAutoDefault(true);
    ClickAtOnceOnAccelerator(*button);
    return button;
}

// The label is the edit's buddy and gives its name: the caption without the
// " =", so "X[0]", "q", "i". The tooltip, where there is one, describes it.
void NameByLabel(QLabel* label, QLineEdit* edit) {
    label->setBuddy(edit);
    QString name = label->text().trimmed();
    name.chop(name.endsWith(u'=') ? 1 : 0);
    edit->setAccessibleName(name.trimmed());
    edit->setAccessibleDescription(edit->toolTip());
}

// A plot as its row describes it: place, size, name and what it shows.
TPlotImage* MakePlot(QWidget* parent, const TPlotRow& row) {
    auto* image = new TPlotImage(parent, row.windowX, row.windowY, row.size.width, row.size.height);
    image->setObjectName(QString::fromLatin1(row.control));
    image->setAccessibleName(Translated(row.accessibleName));
    image->setAccessibleDescription(
        Translated(row.accessibleDescription) +
        Translated(" Щелчок копирует рисунок в буфер обмена, правая кнопка открывает меню: "
                   "копировать или сохранить в файл PNG."));
    return image;
}

// Shows the images' rasters when it goes out of scope, by return or by throw.
class TShowPicturesAtEnd {
public:
    explicit TShowPicturesAtEnd(const std::vector<TPlotImage*>& images) : images_(images) {}
    ~TShowPicturesAtEnd() {
        for (TPlotImage* image : images_) {
            image->ShowPicture();
        }
    }
    TShowPicturesAtEnd(const TShowPicturesAtEnd&) = delete;
    TShowPicturesAtEnd& operator=(const TShowPicturesAtEnd&) = delete;

private:
    const std::vector<TPlotImage*>& images_;
};

std::string Text(const QLineEdit* edit) {
    return edit->text().toUtf8().toStdString();
}

}  // namespace

TfMain::TfMain(QWidget* parent, TDecimalPointSource decimalPoint)
    : QWidget(parent), separator_(std::move(decimalPoint)) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(Translated("Программа для изучения Vitrell"));
    setFont(WindowFont());
    resize(983, 689);

    // Created in the form's order, so later controls lie above earlier ones.
    // The plots of the table's rows; the form's three stand in its order.
    plots_.resize(kPlotRows.size());
    iimg = plots_[0] = MakePlot(this, kPlotRows[0]);
    iimg2 = plots_[1] = MakePlot(this, kPlotRows[1]);
    Label1 = MakeLabel(this, "Label1", 216, 533, "h = ");
    Label2 = MakeLabel(this, "Label2", 16, 517, "Z[0] =");
    Label3 = MakeLabel(this, "Label3", 32, 550, "q = ");
    Label4 = MakeLabel(this, "Label4", 32, 574, "r = ");
    Label5 = MakeLabel(this, "Label5", 32, 598, "b = ");
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(16, 640, 329, 41);
    Label9 = MakeLabel(this, "Label9", 16, 469, "X[0] = ");
    Label10 = MakeLabel(this, "Label10", 16, 493, "Y[0] = ");
    iimg3 = plots_[2] = MakePlot(this, kPlotRows[2]);
    Label7 = MakeLabel(this, "Label7", 216, 501, "i  =");
    bOk = MakeButton(this, "bOk", 32, 648, 89, "&Вычислить", CheckMarkGlyph());
    bclose = MakeButton(this, "bclose", 240, 648, 89, "&Закрыть", OpenDoorGlyph());

    mmemo = new TListingView(this);
    mmemo->setObjectName(QStringLiteral("mmemo"));
    mmemo->setGeometry(8, 280, 345, 177);
    mmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        // The listing wears the menu bar's colour, the window's face.
        QPalette memoPalette = mmemo->palette();
        memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Window));
        mmemo->setPalette(memoPalette);
    }

    // Under the English interface the numbers start with the locale's
    // separator, so that the first click runs; the Russian window keeps ",".
    const TRunTexts start = EnglishInterface() ? StartTexts(separator_.Current()) : StartTexts();
    eh = MakeEdit(this, "eh", 256, 536, start.h);
    ef3 = MakeEdit(this, "ef3", 88, 520, start.z0);
    ea1 = MakeEdit(this, "ea1", 88, 552, start.q);
    ea2 = MakeEdit(this, "ea2", 88, 576, start.r);
    ea3 = MakeEdit(this, "ea3", 88, 600, start.b);
    ef1 = MakeEdit(this, "ef1", 88, 472, start.x0);
    ef2 = MakeEdit(this, "ef2", 88, 496, start.y0);
    ei = MakeEdit(this, "ei", 256, 504, start.steps);
    eh->setToolTip(QStringLiteral("Point of step"));
    ei->setToolTip(QStringLiteral("Quantity of steps"));
    const std::pair<QLabel*, QLineEdit*> buddies[] = {{Label9, ef1}, {Label10, ef2}, {Label2, ef3},
                                                      {Label3, ea1}, {Label4, ea2},  {Label5, ea3},
                                                      {Label7, ei},  {Label1, eh}};
    for (auto [label, edit] : buddies) {
        NameByLabel(label, edit);
    }
    mmemo->setAccessibleName(Translated("Результаты расчёта"));

    cdat = new QCheckBox(Translated("Подробно"), this);
    cdat->setObjectName(QStringLiteral("cdat"));
    cdat->setGeometry(240, 576, 97, 17);
    cdat->setChecked(false);

    bhelp = MakeButton(this, "bhelp", 128, 648, 105, "&О программе", QuestionMarkGlyph());
    for (std::size_t i = 3; i < kPlotRows.size(); ++i)
        plots_[i] = MakePlot(this, kPlotRows[i]);
    // Drawn as the default button wherever the focus is: an auto-default
    // button would stop being the default once the focus left it. Enter on
    // it still clicks it.
    bOk->setAutoDefault(false);
    bOk->setDefault(true);

    QWidget* tabOrder[] = {bOk, bclose, mmemo, eh, ef3, ea1, ea2, ea3, ef1, ef2, ei, cdat, bhelp};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    for (QWidget* control :
         {static_cast<QWidget*>(eh), static_cast<QWidget*>(ef3), static_cast<QWidget*>(ea1),
          static_cast<QWidget*>(ea2), static_cast<QWidget*>(ea3), static_cast<QWidget*>(ef1),
          static_cast<QWidget*>(ef2), static_cast<QWidget*>(ei), static_cast<QWidget*>(cdat)}) {
        control->installEventFilter(this);
    }

    listing_ = std::make_unique<TViewListing>(*mmemo);
    explorer_ = std::make_unique<TExplorerLink>(*this, *mmemo);

    releaseKeptArrays_.setSingleShot(true);
    releaseKeptArrays_.setInterval(kKeepArraysMs);
    connect(&releaseKeptArrays_, &QTimer::timeout, this, [this] { keptArrays_.Release(); });

    // A run looks at the events while it goes: it starts once the click's
    // (or Enter's) handler has returned.
    connect(bOk, &QPushButton::clicked, this, Posted(this, [this] { bOkClick(); }));
    connect(bclose, &QPushButton::clicked, this, &QWidget::close);
    connect(bhelp, &QPushButton::clicked, this, &TfMain::bhelpClick);
    for (std::size_t i = 0; i < plots_.size(); ++i) {
        TPlotImage* image = plots_[i];
        const auto copy = [this, image] { ShowFailures([image] { CopyPlotToClipboard(*image); }); };
        connect(image, &TPlotImage::clicked, this, copy);
        AttachPlotMenu(*image, QString::fromLatin1(kPlotRows[i].saveFile), copy,
                       [this, i] { ExploreClick(static_cast<int>(i)); });
    }
    auto* explore = new QShortcut(QKeySequence(kExploreKey), this);
    connect(explore, &QShortcut::activated, this, Posted(this, [this] { ExploreClick(0); }));

    bOk->setFocus();
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TfMain::~TfMain() = default;

void TfMain::bOkClick() {
    // A click that reaches bOk during a run by other ways than input (the
    // accessibility bus, a timer) starts nothing.
    if (run_ != nullptr)
        return;
    ShowFailures([&] {
        // However the run ends, the images take what it drew before any box
        // opens, so a failure's box stands beside the plots drawn so far.
        const TShowPicturesAtEnd show{plots_};
        // Declared after show, so the pointer is back before the images
        // repaint and before ShowFailures opens a box.
        const TBusyCursor busy{RunTakesAMoment(Text(ei), separator_.Current(), cdat->isChecked())};
        const TRunTexts texts{Text(ei), Text(ea1), Text(ea2), Text(ea3),
                              Text(eh), Text(ef1), Text(ef2), Text(ef3)};
        // No input reaches the controls until the run ends, so the box reads
        // the same at every question; it is read once instead of at each of
        // a million steps.
        const bool checked = cdat->isChecked();
        const TDetailedQuery detailed = [checked] { return checked; };
        // Declared after busy: the dialog goes before the pointer comes back.
        TRunProgressDialog progress(this, checked ? mmemo : nullptr);
        run_ = &progress;
        const std::unique_ptr<TRunProgressDialog*, void (*)(TRunProgressDialog**)> forget(
            &run_, [](TRunProgressDialog** run) { *run = nullptr; });
        TRunSupport support{explorer_->Budget(runBudget_), &progress, HelperHasACore()};
        support.detailedSettled = true;
        support.keptArrays = &keptArrays_;
        const std::string separator(separator_.Current());
        support.samples = explorer_->Sink(checked);
        try {
            std::vector<TSurface*> surfaces;
            for (TPlotImage* image : plots_)
                surfaces.push_back(&image->Surface());
            RunCalculation(texts, detailed, separator_, *listing_, surfaces, support);
            explorer_->RunSucceeded(texts, separator, checked);
        } catch (const ERunCancelled&) {
            explorer_->RunFailed();
            // On the way out nothing is shown.
            if (!closeAfterRun_)
                throw;
        } catch (...) {
            explorer_->RunFailed();
            throw;
        }
    });
    releaseKeptArrays_.start();
    if (closeAfterRun_)
        close();
}

void TfMain::ExploreClick(int view) {
    if (run_ != nullptr)
        return;
    ShowFailures([&] {
        // Opened after a run, the explorer makes that run again for its
        // samples: a run like any other, which can take a moment and be
        // cancelled.
        TRunProgressDialog progress(this, nullptr);
        run_ = &progress;
        const std::unique_ptr<TRunProgressDialog*, void (*)(TRunProgressDialog**)> forget(
            &run_, [](TRunProgressDialog** run) { *run = nullptr; });
        TRunSupport support{runBudget_, &progress, HelperHasACore()};
        support.keptArrays = &keptArrays_;
        explorer_->Open(view, separator_.Current(), support);
    });
    if (closeAfterRun_)
        close();
}

void TfMain::bhelpClick() {
    ShowFailures([&] { WriteAboutText(*listing_); });
}

void TfMain::iimgClick() {
    ShowFailures([&] { CopyPlotToClipboard(*iimg); });
}

void TfMain::iimg2Click() {
    ShowFailures([&] { CopyPlotToClipboard(*iimg2); });
}

void TfMain::iimg3Click() {
    ShowFailures([&] { CopyPlotToClipboard(*iimg3); });
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    // An edit would take Ctrl+E for the end of its line (the X11 key
    // bindings) before the window's shortcut saw it; End does that too.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->keyCombination() == kExploreKey)
            return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bOk->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfMain::closeEvent(QCloseEvent* event) {
    if (run_ != nullptr) {
        // The window closes once the run has let go of everything.
        closeAfterRun_ = true;
        run_->Cancel();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        separator_.Reread();
    }
    QWidget::changeEvent(event);
}
