#include "platform/Notice.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// The room kept between the notice and the windows it stays apart from, and inside the main
// window's corner.
constexpr int kGap = 6;
// The notice's size where the room allows it, and the least it shrinks to.
constexpr QSize kSize(420, 200);
constexpr QSize kLeast(240, 110);
// The kind of an entry's icon, kept in the entry's item.
constexpr int kIconRole = Qt::UserRole;

std::function<QDateTime()> g_clock;

QDateTime Now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

QStyle::StandardPixmap Pixmap(UiPrompt::Icon icon) {
    switch (icon) {
        case UiPrompt::Icon::Information:
            return QStyle::SP_MessageBoxInformation;
        case UiPrompt::Icon::Warning:
            return QStyle::SP_MessageBoxWarning;
        case UiPrompt::Icon::Error:
            return QStyle::SP_MessageBoxCritical;
        case UiPrompt::Icon::Question:
            return QStyle::SP_MessageBoxQuestion;
        case UiPrompt::Icon::None:
            break;
    }
    return QStyle::SP_CustomBase;
}

// The sizes of the entries, each measured once for the list's width: the list lays out every
// row again whenever a row comes or goes, and measuring a word-wrapped text costs far more than
// looking its size up.
class TEntrySizes final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Key key{index.data(Qt::DisplayRole).toString(), option.rect.width() * 8 + index.data(kIconRole).toInt()};
        if (const auto known = sizes_.constFind(key); known != sizes_.cend()) return *known;
        // Sizes of texts gone from the list (a count that changed) are dropped now and then.
        if (sizes_.size() > 1000) sizes_.clear();
        return *sizes_.insert(key, QStyledItemDelegate::sizeHint(option, index));
    }

private:
    using Key = std::pair<QString, int>;
    mutable QHash<Key, QSize> sizes_;
};

// The entries' list. A row whose text changed (its count and time) is painted again in its
// place while its height stays; only a row that grows or shrinks lays the list out again.
class TEntryList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override {
        if (topLeft == bottomRight && topLeft.isValid()) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = visualRect(topLeft);
            if (itemDelegateForIndex(topLeft)->sizeHint(option, topLeft).height() == option.rect.height()) {
                QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
                return;
            }
        }
        QListWidget::dataChanged(topLeft, bottomRight, roles);
    }
};

// The main window: the notice sits in its corner.
QWidget* Home() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

// The windows the notice stays apart from: every other window shown but the main window.
bool Avoided(const QWidget* w, const QWidget* notice, const QWidget* home) {
    if (w == notice || w == home || !w->isWindow() || !w->isVisible()) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

// The X connection where the windows are on an X server (other platforms stack nothing the
// notice could change).
#if QT_CONFIG(xcb)
xcb_connection_t* XConnection() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

bool StacksWindows() {
#if QT_CONFIG(xcb)
    return XConnection() != nullptr;
#else
    return false;
#endif
}

// The window manager learns a window's transient parent (WM_TRANSIENT_FOR) when the window is
// mapped: a notice that shows keeps naming a parent that closed, and the manager then stacks it
// as a window of its own, under the main window once that is raised. A change while it shows is
// written here.
void TellTransientParent(QWindow& window, const QWindow* parent) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = XConnection();
    if (!connection || !window.handle() || !window.isVisible()) return;
    const auto own = static_cast<xcb_window_t>(window.winId());
    if (parent && parent->handle()) {
        const auto id = static_cast<xcb_window_t>(parent->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, own, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &id);
    } else {
        xcb_delete_property(connection, own, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(connection);
#else
    (void)window;
    (void)parent;
#endif
}

#if QT_CONFIG(xcb)
xcb_window_t XRoot(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The window manager's stacking order of the windows it manages, bottom to top
// (_NET_CLIENT_LIST_STACKING on the root window, which it rewrites at every restack); empty
// where it keeps none.
std::vector<xcb_window_t> XStacking(xcb_connection_t* connection, xcb_atom_t stacking) {
    if (stacking == XCB_ATOM_NONE) return {};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, XRoot(connection), stacking, XCB_ATOM_WINDOW, 0, 8192), nullptr);
    if (!reply) return {};
    std::vector<xcb_window_t> order;
    if (reply->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        order.assign(ids, ids + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return order;
}

// The X events the notice keeps its place by: its own window put on the screen by the window
// manager (its MapNotify: a restack asked for before may be lost) or taken off it, and every
// change of the manager's stacking order, which may put a form or the main window over the
// notice after it was raised (a window manager tells a client nothing else of that).
class TXEvents final : public QAbstractNativeEventFilter {
public:
    TXEvents(const QWidget* own, xcb_window_t root, xcb_atom_t stacking, std::function<void()> mapped,
             std::function<void()> restacked)
        : own_(own), root_(root), stacking_(stacking), mapped_(std::move(mapped)), restacked_(std::move(restacked)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The window's own id now: the window system may give a window a new one when it shows
        // again.
        switch (e->response_type & 0x7f) {
            case XCB_MAP_NOTIFY:
                if (reinterpret_cast<const xcb_map_notify_event_t*>(e)->window == own_->internalWinId()) {
                    onScreen_ = true;
                    mapped_();
                }
                break;
            case XCB_UNMAP_NOTIFY:
                if (reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == own_->internalWinId())
                    onScreen_ = false;
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                if (p->window == root_ && p->atom == stacking_ && stacking_ != XCB_ATOM_NONE) restacked_();
                break;
            }
            default:
                break;
        }
        return false;
    }

    // Mapped: neither hidden nor minimized (a window manager unmaps what it minimizes).
    bool OnScreen() const { return onScreen_; }

private:
    const QWidget* own_;
    xcb_window_t root_;
    xcb_atom_t stacking_;
    std::function<void()> mapped_;
    std::function<void()> restacked_;
    bool onScreen_ = false;
};
#endif

// Calls back when another window shows, moves or changes size: under a window manager a form
// is framed and may be put elsewhere after it has shown.
class TWindowWatch final : public QObject {
public:
    TWindowWatch(QWidget* own, std::function<void()> changed) : QObject(own), own_(own), changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Expose:
                if (watched != own_ && watched != own_->windowHandle() &&
                    (watched->isWindowType() ||
                     (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())))
                    changed_();
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget* own_;
    std::function<void()> changed_;
};

class TNotice final : public QDialog {
public:
    static constexpr int kMaxEntries = 50;

    TNotice() : QDialog(nullptr, Qt::Dialog | Qt::WindowDoesNotAcceptFocus) {
        setObjectName(QStringLiteral("TNotice"));
        setWindowTitle(QApplication::applicationDisplayName());
        setModal(false);
        // The operator's typing stays where it is, also when 确定 is clicked; the program may
        // end while it is open.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(this);
        list_ = new TEntryList(this);
        list_->setObjectName(QStringLiteral("NoticeList"));
        list_->setWordWrap(true);
        list_->setFocusPolicy(Qt::NoFocus);
        list_->setItemDelegate(new TEntrySizes(list_));
        layout->addWidget(list_);
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        ok->setObjectName(QStringLiteral("btnNoticeOk"));
        ok->setFocusPolicy(Qt::NoFocus);
        row->addWidget(ok);
        layout->addLayout(row);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(this, &QDialog::finished, this, [this] {
            list_->clear();
            entries_.clear();
        });
        resize(kSize);
        watch_ = new TWindowWatch(this, [this] { QueuePlaceIfCovering(); });
#if QT_CONFIG(xcb)
        if (xcb_connection_t* connection = XConnection()) {
            static const char kStacking[] = "_NET_CLIENT_LIST_STACKING";
            const xcb_window_t root = XRoot(connection);
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, sizeof kStacking - 1, kStacking), nullptr);
            stacking_ = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(atom);
            // The root window's property changes are heard (added to what the application
            // hears of the root already).
            if (xcb_get_window_attributes_reply_t* rootAttributes =
                    xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr)) {
                const uint32_t mask = rootAttributes->your_event_mask;
                std::free(rootAttributes);
                if (!(mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
                    const uint32_t wanted = mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &wanted);
                    xcb_flush(connection);
                }
            }
            // A window manager stacks a window that does not take the focus under the window
            // that has it (at times under the whole application): raised the moment it is on
            // the screen, the focus staying where it is. Raised from the map event itself, not
            // later from the message loop, the raise goes before whatever is asked of the window
            // manager once the notice is seen drawn.
            xEvents_ = std::make_unique<TXEvents>(
                this, root, stacking_,
                [this] {
                    if (!isVisible()) return;
                    raises_ = 0;
                    raise();
                },
                [this] { QueueKeepAbove(); });
            qApp->installNativeEventFilter(xEvents_.get());
        }
#endif
    }

    ~TNotice() override {
#if QT_CONFIG(xcb)
        if (xEvents_ && QCoreApplication::instance()) qApp->removeNativeEventFilter(xEvents_.get());
#endif
    }

    void Add(UiPrompt::Icon icon, const QString& text, const TAbout& about) {
        const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& e) {
            return e.Icon == icon && e.Text == text && e.About.Terminal == about.Terminal && e.About.Tool == about.Tool;
        });
        if (same != entries_.end()) {
            ++same->Count;
            same->Last = Now();
            list_->item(static_cast<int>(same - entries_.begin()))->setText(Line(*same));
        } else {
            if (static_cast<int>(entries_.size()) >= kMaxEntries) {
                entries_.erase(entries_.begin());
                delete list_->takeItem(0);
            }
            entries_.push_back({icon, text, about, 1, Now()});
            auto* item = new QListWidgetItem(Line(entries_.back()));
            item->setData(kIconRole, static_cast<int>(icon));
            if (icon != UiPrompt::Icon::None) item->setIcon(style()->standardIcon(Pixmap(icon)));
            list_->addItem(item);
            // Only a new entry moves the list: a count that changes stays where it is.
            list_->scrollToBottom();
        }
        Follow();
        if (!isVisible()) {
            Place();
            show();
            return;
        }
        // Shown already, perhaps under another window or minimized: brought into view, apart
        // from the forms open now.
        if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
        PlaceIfCovering();
        if (StacksWindows()) {
            raises_ = 0;
            raise();
        }
    }

protected:
    bool event(QEvent* e) override {
        // A modal window opened: follow it, so that it does not block the notice, and make
        // room for it.
        if (e->type() == QEvent::WindowBlocked) {
            Follow();
            QueuePlaceIfCovering();
        }
        return QDialog::event(e);
    }

    // While it shows, it moves out of the way of a window that comes over it.
    void showEvent(QShowEvent* e) override {
        qApp->installEventFilter(watch_);
        QDialog::showEvent(e);
    }
    void hideEvent(QHideEvent* e) override {
        qApp->removeEventFilter(watch_);
        QDialog::hideEvent(e);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // The window followed closed (it has left the modal windows by now): the next one down,
        // or the main window, is followed.
        if (watched == over_ && e->type() == QEvent::Hide) Follow();
        return QDialog::eventFilter(watched, e);
    }

private:
    struct TEntry {
        UiPrompt::Icon Icon;
        QString Text;
        TAbout About;
        int Count;
        QDateTime Last;
    };

    // Whether text names the terminal ("终端1234-0001"), not one whose address goes on
    // ("终端1234-00012").
    static bool NamesTerminal(const QString& text, const QString& terminal) {
        for (qsizetype at = text.indexOf(terminal); at >= 0; at = text.indexOf(terminal, at + 1)) {
            const qsizetype next = at + terminal.size();
            if (next == text.size() || text[next].unicode() > 0x7f || !text[next].isLetterOrNumber()) return true;
        }
        return false;
    }

    // What the text names itself is not named again before it: a command's stop names its tool
    // ("…，文件下装已停止。"), a terminal gone from the list names the terminal.
    static QString Line(const TEntry& e) {
        const QString terminal = QStringLiteral("终端") + e.About.Terminal;
        QString about;
        if (!e.About.Tool.isEmpty() && !e.Text.contains(e.About.Tool)) about = e.About.Tool;
        if (!e.About.Terminal.isEmpty() && !NamesTerminal(e.Text, terminal)) {
            if (!about.isEmpty()) about += QStringLiteral("，");
            about += terminal;
        }
        QString line = e.Last.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ");
        if (!about.isEmpty()) line += about + QStringLiteral("：");
        line += e.Text;
        if (e.Count > 1) line += QStringLiteral("（%1次）").arg(e.Count);
        return line;
    }

    void QueueFollow() {
        QMetaObject::invokeMethod(
            this, [this] { Follow(); }, Qt::QueuedConnection);
    }

    // Transient for the topmost modal window (a modal window never blocks its own children),
    // or for the main window when none is open, so that the notice stays above it.
    void Follow() {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* over = modal && modal != this ? modal : Home();
        QWindow* parent = over ? over->windowHandle() : nullptr;
        if (!windowHandle()) winId();
        if (windowHandle()->transientParent() == parent && over_ == parent) return;
        if (over_) over_->removeEventFilter(this);
        disconnect(overGone_);
        over_ = parent;
        if (parent) {
            parent->installEventFilter(this);
            overGone_ = connect(parent, &QObject::destroyed, this, [this] { QueueFollow(); });
        }
        windowHandle()->setTransientParent(parent);
        TellTransientParent(*windowHandle(), parent);
        // Shown already: above the window followed, now or once the window manager has put it
        // on the screen (and stacked it, over the notice at times).
        raises_ = 0;
        QueueKeepAbove();
    }

    // Once for all the restacks meanwhile.
    void QueueKeepAbove() {
        if (keepAboveQueued_ || !isVisible() || !StacksWindows()) return;
        keepAboveQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                keepAboveQueued_ = false;
                KeepAbove();
            },
            Qt::QueuedConnection);
    }

    // Shown and on the screen, the notice stands above the window it follows and the main
    // window in the window manager's stacking. Under one of them (the manager raised a form it
    // framed after the notice, or lost the notice's parent while that form was being mapped), the
    // manager learns the notice's parent again and the notice is raised. A manager that keeps
    // restacking over it is not fought for ever: a few raises, until it stands above again or the
    // window followed changes.
    void KeepAbove() {
#if QT_CONFIG(xcb)
        xcb_connection_t* connection = XConnection();
        if (!connection || !xEvents_ || !isVisible() || isMinimized() || !xEvents_->OnScreen()) return;
        const std::vector<xcb_window_t> order = XStacking(connection, stacking_);
        const auto at = [&](const QWindow* w) -> std::ptrdiff_t {
            if (!w || !w->handle()) return -1;
            const auto found = std::find(order.begin(), order.end(), static_cast<xcb_window_t>(w->winId()));
            return found == order.end() ? -1 : found - order.begin();
        };
        const std::ptrdiff_t own = at(windowHandle());
        // Not managed yet: the manager's next restack, which lists it, is heard.
        if (own < 0) return;
        const QWidget* home = Home();
        const bool under = at(over_) > own || (home && at(home->windowHandle()) > own);
        if (!under) {
            raises_ = 0;
            return;
        }
        if (raises_ >= kMostRaises) return;
        ++raises_;
        TellTransientParent(*windowHandle(), over_);
        raise();
#endif
    }

    // The other windows shown, which the notice stays apart from.
    std::vector<QWidget*> Others(const QWidget* home) const {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (Avoided(w, this, home)) out.push_back(w);
        return out;
    }

    // The frame the window manager puts around the notice: its own once it has shown, else that
    // of another window like it (a form's), else the main window's.
    QMargins Frame(const std::vector<QWidget*>& others, const QWidget* home) const {
        const auto margins = [](const QWidget* w) {
            const QWindow* window = w ? w->windowHandle() : nullptr;
            return window && window->handle() ? window->frameMargins() : QMargins();
        };
        if (const QMargins own = margins(this); !own.isNull()) return own;
        for (const QWidget* w : others)
            if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                if (const QMargins form = margins(w); !form.isNull()) return form;
        return margins(home);
    }

    void Place() {
        QWidget* home = Home();
        const QScreen* screen = home ? home->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect free = screen->availableGeometry();
        const std::vector<QWidget*> others = Others(home);
        std::vector<QRect> taken;
        for (const QWidget* w : others) taken.push_back(w->frameGeometry());
        const QMargins frame = Frame(others, home);
        const QRect room =
            NoticeRoom(free, home ? home->frameGeometry() : free, taken, kSize.grownBy(frame), kLeast.grownBy(frame));
        // The window's own geometry, without the frame: a position given with the frame would be
        // taken as the window's own before the window manager has framed it once.
        setGeometry(room.marginsRemoved(frame));
    }

    // Once for all the windows that changed meanwhile.
    void QueuePlaceIfCovering() {
        if (!isVisible() || placeQueued_) return;
        placeQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                placeQueued_ = false;
                PlaceIfCovering();
            },
            Qt::QueuedConnection);
    }

    void PlaceIfCovering() {
        if (!isVisible()) return;
        const QRect mine = frameGeometry();
        const std::vector<QWidget*> others = Others(Home());
        if (std::any_of(others.begin(), others.end(),
                        [&](const QWidget* w) { return w->frameGeometry().intersects(mine); }))
            Place();
    }

    QListWidget* list_;
    TWindowWatch* watch_;
    bool placeQueued_ = false;
    bool keepAboveQueued_ = false;
    // Raises since the notice last stood above the windows it stays above.
    int raises_ = 0;
    static constexpr int kMostRaises = 8;
#if QT_CONFIG(xcb)
    xcb_atom_t stacking_ = XCB_ATOM_NONE;
    std::unique_ptr<TXEvents> xEvents_;
#endif
    std::vector<TEntry> entries_;
    QPointer<QWindow> over_;
    QMetaObject::Connection overGone_;
};

TNotice& Notice() {
    static QPointer<TNotice> notice;
    if (!notice) notice = new TNotice;
    return *notice;
}

}  // namespace

void AddNoticeEntry(UiPrompt::Icon icon, const QString& text, const TAbout& about) { Notice().Add(icon, text, about); }

QRect NoticeRoom(const QRect& screen, const QRect& home, const std::vector<QRect>& avoid, QSize size, QSize least) {
    size = size.boundedTo(screen.size());
    least = least.boundedTo(size);
    const QRect corner = (home & screen).isEmpty() ? screen : (home & screen);
    // The notice's lower right corner as near as the room allows to this point.
    const QPoint target = corner.bottomRight() + QPoint(1 - kGap, 1 - kGap);

    std::vector<QRect> taken;
    std::vector<int> xs{screen.left(), screen.right() + 1};
    std::vector<int> ys{screen.top(), screen.bottom() + 1};
    for (const QRect& r : avoid) {
        const QRect t = r.adjusted(-kGap, -kGap, kGap, kGap) & screen;
        if (t.isEmpty()) continue;
        taken.push_back(t);
        xs.insert(xs.end(), {t.left(), t.right() + 1});
        ys.insert(ys.end(), {t.top(), t.bottom() + 1});
    }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }

    // Every free room between the edges: the first that holds the notice whole nearest the
    // target; where none does, the largest.
    QRect best;
    bool bestWhole = false;
    long long bestArea = -1;
    long long bestDistance = LLONG_MAX;
    for (size_t i = 0; i < xs.size(); ++i)
        for (size_t j = i + 1; j < xs.size(); ++j)
            for (size_t k = 0; k < ys.size(); ++k)
                for (size_t l = k + 1; l < ys.size(); ++l) {
                    const QRect room(QPoint(xs[i], ys[k]), QPoint(xs[j] - 1, ys[l] - 1));
                    if (room.width() < least.width() || room.height() < least.height()) continue;
                    if (std::any_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(room); }))
                        continue;
                    const QSize fits = size.boundedTo(room.size());
                    const int x = std::clamp(target.x() - fits.width(), room.left(), room.right() + 1 - fits.width());
                    const int y = std::clamp(target.y() - fits.height(), room.top(), room.bottom() + 1 - fits.height());
                    const QRect place(QPoint(x, y), fits);
                    const bool whole = fits == size;
                    const long long area = static_cast<long long>(fits.width()) * fits.height();
                    const long long distance =
                        std::abs(place.right() + 1 - target.x()) + std::abs(place.bottom() + 1 - target.y());
                    const bool better = whole != bestWhole           ? whole
                                        : !whole && area != bestArea ? area > bestArea
                                                                     : distance < bestDistance;
                    if (best.isNull() || better) {
                        best = place;
                        bestWhole = whole;
                        bestArea = area;
                        bestDistance = distance;
                    }
                }
    if (!best.isNull()) return best;
    const QRect atCorner(target - QPoint(size.width(), size.height()), size);
    return atCorner.translated(std::max(0, screen.left() - atCorner.left()),
                               std::max(0, screen.top() - atCorner.top()));
}

void SetNoticeClock(std::function<QDateTime()> now) { g_clock = std::move(now); }
