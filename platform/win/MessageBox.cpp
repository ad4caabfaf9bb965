// The message box and the centring of dialogs over their owner.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/win/TestHooks.h"
#include "platform/win/WindowTable.h"

namespace win {
namespace {

constexpr UINT kButtonMask = 0x0F;
constexpr UINT kIconMask = 0xF0;
constexpr UINT kDefaultButtonMask = 0xF00;
constexpr UINT kDefaultButtonShift = 8;
// Beside its text a title bar holds the window's icon, the close button and
// the frame's edges; before the window manager's frame is known, a box at
// least this much wider than its title shows it whole.
constexpr int kTitleBarAllowance = 96;
// Once the frame is known: the title bar's own height stands for each of
// the square parts beside the title (the icon, the close button, the spaces
// between them and round the text).
constexpr int kTitleBarSquares = 3;

int gAnswer = 0;
testhooks::LastMessageBox gLast;

// Half of a difference, rounded half to even as the system's arithmetic does.
int HalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QMessageBox::Icon IconOf(UINT style) {
    switch (style & kIconMask) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// The style's buttons, in the order the box shows them.
std::vector<QPushButton*> AddButtons(QMessageBox& box, UINT style) {
    std::vector<QMessageBox::StandardButton> kinds;
    switch (style & kButtonMask) {
        case MB_OK: kinds = {QMessageBox::Ok}; break;
        case MB_OKCANCEL: kinds = {QMessageBox::Ok, QMessageBox::Cancel}; break;
        case MB_YESNO: kinds = {QMessageBox::Yes, QMessageBox::No}; break;
        case MB_YESNOCANCEL: kinds = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
        default: throw Unsupported("MessageBoxA: button set " + std::to_string(style & kButtonMask));
    }
    std::vector<QPushButton*> buttons;
    for (QMessageBox::StandardButton kind : kinds) buttons.push_back(box.addButton(kind));
    return buttons;
}

int AnswerOf(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Cancel: return IDCANCEL;
        default: return IDOK;
    }
}

// A word (a folder's path, a web address, a long name) wider than this
// share of the screen's width may wrap anywhere inside it.
constexpr int kLongWordScreenShare = 2;
// A text with such a word wraps at this share of the screen's width at most
// (and never narrower than its widest other word), as the box wraps a long
// text of ordinary words.
constexpr int kWrapScreenShare = 2;
constexpr int kWrapMostWidth = 420;

// The width in the box's font of the text's widest word no wider than
// `longest` pixels, and whether a word is wider.
struct TextWidths {
    int word = 0;
    bool longWord = false;
};

TextWidths MeasureWords(const QString& text, const QFontMetrics& metrics, int longest) {
    TextWidths widths;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        const int width = metrics.horizontalAdvance(text.mid(start, i - start));
        if (width > longest)
            widths.longWord = true;
        else
            widths.word = std::max(widths.word, width);
        start = i + 1;
    }
    return widths;
}

// The text of a box with a word too long for a line, in the place of the
// box's own label: shown as given, wrapped between words and, inside a word
// wider than the line, anywhere. What a user selects and copies from it is
// the text as given, with no marks added.
class MessageText : public QTextEdit {
public:
    MessageText(const QString& text, const QLabel& label, int wrapWidth) : wrapWidth_(wrapWidth) {
        setObjectName(QStringLiteral("tkMessageText"));
        setFont(label.font());
        QPalette colours = label.palette();
        colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
        colours.setColor(QPalette::Base, Qt::transparent);
        setPalette(colours);
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setReadOnly(true);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document()->setDocumentMargin(0);
        setPlainText(text);
        // Selected and copied as the label would be; never a stop for Tab.
        setTextInteractionFlags(label.textInteractionFlags() & ~Qt::LinksAccessibleByMouse);
        setFocusPolicy(label.focusPolicy());
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        lineWidth_ = WidestLine();
    }

    QSize sizeHint() const override {
        const int width = std::min(lineWidth_, wrapWidth_);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        std::unique_ptr<QTextDocument> laid(document()->clone());
        laid->setTextWidth(width);
        return static_cast<int>(std::ceil(laid->size().height()));
    }

private:
    // The width of the widest line, unwrapped.
    int WidestLine() const {
        int widest = 0;
        for (QTextBlock line = document()->begin(); line.isValid(); line = line.next())
            widest = std::max(widest, fontMetrics().horizontalAdvance(line.text()));
        return widest + 1;
    }

    int wrapWidth_;
    int lineWidth_ = 0;
};

// Puts a MessageText in the place of the box's label when the text holds a
// word wider than `longest` pixels: the label wraps only between words, and
// such a word would widen the box past the screen's edge and be cut there.
// The label keeps the text, so the box's text is the text as given.
void WrapLongWords(QMessageBox& box, const QString& text, int longest, int screenWidth) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout()) return;
    const TextWidths widths = MeasureWords(text, label->fontMetrics(), longest);
    if (!widths.longWord) return;
    const int wrapWidth = std::max(std::min(screenWidth / kWrapScreenShare, kWrapMostWidth), widths.word);
    auto* shown = new MessageText(text, *label, wrapWidth);
    if (QLayoutItem* replaced = box.layout()->replaceWidget(label, shown)) {
        delete replaced;
        label->hide();
    } else {
        delete shown;
    }
}

// Whether a window was shown and hidden again (a dialog that has closed);
// one not shown yet (the main window opening its pool at start-up) is placed
// already and stands where it will show.
bool ClosedAgain(const QWidget* w) { return !w->isVisible() && w->testAttribute(Qt::WA_WState_ExplicitShowHide); }

// The window of our own whose QWindow this is.
QWidget* WidgetOfWindow(const QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// The window a box or dialog belongs over: its owner's window, or when that
// has closed, the window that one came from; without an owner the program's
// modal dialog, else its active window, else the window the program last
// activated that still shows.
QWidget* OwnerWindow(HWND owner) {
    if (QWidget* w = owner ? WidgetOf(owner) : nullptr) {
        QWidget* top = w->window();
        while (top && ClosedAgain(top)) {
            const QWindow* handle = top->windowHandle();
            top = handle && handle->transientParent() ? WidgetOfWindow(handle->transientParent()) : nullptr;
        }
        if (top) return top;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* last = detail::LastActiveWindow();
    return last && last->isVisible() ? last : nullptr;
}

// A message box that is centred over its owner once its size is final (the
// box lays its text out as it is shown), is wide enough for its title, and
// takes the keyboard when it opens, whatever window had it before.
class OwnedBox : public QMessageBox {
public:
    OwnedBox(QWidget* parent, HWND owner) : QMessageBox(parent), owner_(owner) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        WidenToTitle();
        CenterOver(this, owner_);
        framed_ = false;
        settled_ = 0;
        // The manager may tell of its frame without moving the box: asked
        // for now and then until it shows, for a while.
        // Named, so that whoever waits for the box's final place can tell
        // when it is done: it stops once the box has settled.
        auto* ask = new QTimer(this);
        ask->setObjectName(QStringLiteral("tkFrameAsk"));
        ask->setInterval(kFrameAskMs);
        QObject::connect(ask, &QTimer::timeout, this, [this, ask] {
            NoteFrame();
            // The manager may still place the framed box on its own for a
            // moment: it is kept over its owner until that has passed.
            if (framed_ && ++settled_ <= kSettleAsks) CenterOver(this, owner_);
            if ((framed_ && settled_ > kSettleAsks) || ++asked_ > kFrameAsks) {
                ask->stop();
                ask->deleteLater();
            }
        });
        ask->start();
        QMetaObject::invokeMethod(this, [this] { TakeKeyboard(); }, Qt::QueuedConnection);
    }

    // The box sizes itself again now and then (its own limit for a title is
    // far below the screen's width); each time it comes out too narrow for
    // the title it is widened once more.
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        WidenToTitle();
        NoteFrame();
    }
    void moveEvent(QMoveEvent* event) override {
        QMessageBox::moveEvent(event);
        NoteFrame();
    }
    // The window manager's frame, once drawn, may want a wider box and moves
    // its centre: the box goes over its owner again, once.
    void NoteFrame() {
        if (framed_ || !isVisible() || !HasFrame()) return;
        framed_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                WidenToTitle();
                CenterOver(this, owner_);
            },
            Qt::QueuedConnection);
    }

private:
    // Window managers draw titles in a bold face; the frame they draw is
    // known once the box shows (the edges, and the title bar's height that
    // its buttons and icon are as wide as).
    void WidenToTitle() {
        QFont face = QApplication::font("QMdiSubWindowTitleBar");
        face.setBold(true);
        const int text = QFontMetrics(face).horizontalAdvance(windowTitle());
        const QRect frame = frameGeometry();
        const int edges = frame.width() - width();
        const int bar = frame.height() - height() - edges / 2;
        int need = !HasFrame() || bar <= 0 ? text + kTitleBarAllowance : text + kTitleBarSquares * bar - edges;
        need = std::max({need, text + kTitleBarAllowance, minimumSizeHint().width()});
        if (const QScreen* s = screen()) need = std::min(need, s->availableGeometry().width() - std::max(0, edges));
        if (width() < need) setFixedWidth(need);
    }
    // The manager's frame is known once it lies round the box. Before that
    // the frame may read as the box itself, or for a moment as a frame of
    // 1 x 1 at the box's corner, whose edges and title bar are nonsense.
    bool HasFrame() const {
        const QRect frame = frameGeometry();
        return frame != geometry() && frame.contains(geometry());
    }
    void TakeKeyboard() {
        // The headless platform cannot raise windows (and says so each time).
        if (QGuiApplication::platformName() != "offscreen") raise();
        activateWindow();
        if (QPushButton* b = defaultButton()) b->setFocus(Qt::ActiveWindowFocusReason);
    }

    static constexpr int kFrameAskMs = 20;
    static constexpr int kFrameAsks = 250;
    static constexpr int kSettleAsks = 25;
    HWND owner_;
    bool framed_ = true;
    int asked_ = 0;
    int settled_ = 0;
};

}  // namespace

void MoveFrame(QWidget* window, const QPoint& at) {
    window->move(at);
    QWindow* handle = window->windowHandle();
    if (window->isVisible() || !window->testAttribute(Qt::WA_WState_Created) || !handle) return;
    // Showing puts the widget's client geometry on the window when the two
    // differ, and that placement counts no frame: bring the size in line first.
    if (handle->size() != window->size()) handle->resize(window->size());
    handle->setFramePosition(at);
}

void KeepOnWorkArea(QWidget* window) {
    if (!window) return;
    const QRect d = window->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(d.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const int left = std::max(area.left(), std::min(d.left(), area.right() + 1 - d.width()));
    const int top = std::max(area.top(), std::min(d.top(), area.bottom() + 1 - d.height()));
    if (left != d.left() || top != d.top()) MoveFrame(window, QPoint(left, top));
}

void CenterOver(QWidget* dialog, HWND owner) {
    if (!dialog) return;
    QWidget* ownerWindow = OwnerWindow(owner);
    if (ownerWindow == dialog) ownerWindow = nullptr;
    if (ownerWindow) {
        const QRect o = ownerWindow->frameGeometry();
        QRect d = dialog->frameGeometry();
        // A dialog not shown yet has no frame; it will get one like its owner's.
        if (d == dialog->geometry()) d.setSize(d.size() + (o.size() - ownerWindow->size()));
        const int left = HalfEven(o.width() / 2.0 - d.width() / 2.0 + o.left());
        const int top = HalfEven(o.height() / 2.0 - d.height() / 2.0 + o.top());
        MoveFrame(dialog, QPoint(left, top));
    }
    KeepOnWorkArea(dialog);
}

int MessageBoxA(HWND owner, const std::string& text, const std::string& title, UINT style) {
    gLast = testhooks::LastMessageBox{text, title, style};
    if (gAnswer != 0) return gAnswer;
    // Without an owner the box belongs to the window found now; asked again
    // once the box shows, the modal window would be the box itself.
    QWidget* ownerWindow = OwnerWindow(owner);
    OwnedBox box(ownerWindow, owner ? owner : HandleOf(ownerWindow));
    box.setWindowTitle(QString::fromStdString(title));
    const QScreen* screen = ownerWindow ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    const int longest = screen ? screen->availableGeometry().width() / kLongWordScreenShare : 0;
    const QString shown = QString::fromStdString(text);
    box.setText(shown);
    box.setIcon(IconOf(style));
    const std::vector<QPushButton*> buttons = AddButtons(box, style);
    const size_t chosen = (style & kDefaultButtonMask) >> kDefaultButtonShift;
    box.setDefaultButton(buttons[chosen < buttons.size() ? chosen : 0]);
    // Once the box has its final layout (an icon lays it out anew). A text
    // the box would read as markup is shown as the box shows it.
    if (longest > 0 && !Qt::mightBeRichText(shown))
        WrapLongWords(box, shown, longest, screen->availableGeometry().width());
    box.exec();
    return AnswerOf(box.standardButton(box.clickedButton()));
}

namespace testhooks {
void AnswerMessageBoxes(int answer) { gAnswer = answer; }
const LastMessageBox& LastBox() { return gLast; }
}  // namespace testhooks

}  // namespace win
