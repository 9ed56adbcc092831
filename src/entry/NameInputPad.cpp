#include "entry/NameInputPad.h"

#include "widgets/Composition.h"
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Product.h"
#include "data/TextHelpers.h"
#include "widgets/DialogFont.h"
#include "widgets/FieldText.h"
#include "entry/ClassTabs.h"
#include "entry/GradeClassPad.h"
#include "entry/GridMetrics.h"
#include "entry/RosterWindow.h"
#include "print/PrintJobs.h"
#include "print/PrintSelectionDialog.h"
#include "print/PrinterSession.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <algorithm>

namespace {

constexpr int kPanelHeight = 41;
constexpr int kClassAreaHeight = 231;
constexpr int kPadWidth = 374;
constexpr int kNameColumnWidth = 120;
constexpr int kRowHeight = 24;
constexpr int kPostColumn = 0;
constexpr int kFirstName = 1;
constexpr int kSecondName = 2;

// An input method that commits a composition on Enter may let the key
// through as well; a key that close behind the commit belongs to it.
constexpr int kCommitEchoMs = 100;


QIcon ClearNamesIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(10, 10);
    p.rotate(-35);
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(QColor(240, 130, 150));
    p.drawRect(QRectF(-8, -4, 8, 8));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(0, -4, 8, 8));
    return QIcon(pixmap);
}

// Refuses text the data file cannot hold: its fields are comma-separated
// and its records are lines.
class NameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    std::function<void()> refused;
    bool quiet = false;

    State validate(QString& input, int&) const override
    {
        if (IsStorableText(input) && !input.contains(QLatin1Char('\t')))
            return Acceptable;
        if (refused && !quiet)
            refused();
        return Invalid;
    }
};

// The cell editor: a plain line edit, so the desktop's input method
// composes in place. It knows whether a composition is under way.
class NameCellEditor : public QLineEdit
{
public:
    explicit NameCellEditor(QWidget* parent)
        : QLineEdit(parent)
        , validator_(new NameValidator(this))
    {
        setFrame(false);
        setAttribute(Qt::WA_InputMethodEnabled, true);
        setValidator(validator_);
        WatchComposition(this);
    }

    std::function<void()> pasteRequested;

    void setRefusedHandler(std::function<void()> handler) { validator_->refused = std::move(handler); }

    // Shows text from the table; it was checked when it went in.
    void showText(const QString& text)
    {
        validator_->quiet = true;
        setText(text);
        validator_->quiet = false;
        if (!opened_) {
            opened_ = true;
            openedText_ = text;
        }
    }
    QString openedText() const { return openedText_; }
    bool hasShownText() const { return opened_; }

    bool isComposing() const { return composing_; }
    bool justCommitted() const { return committed_.isValid() && committed_.elapsed() < kCommitEchoMs; }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const bool commits = !event->commitString().isEmpty();
        QLineEdit::inputMethodEvent(event);
        composing_ = !event->preeditString().isEmpty();
        if (commits && !composing_)
            committed_.start();
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu();
        // The menu's paste, found by its caption as the line edit words it
        // in the language loaded, pastes blocks of cells as Ctrl+V does.
        const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions()) {
            if (!action->text().startsWith(pasteCaption))
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] {
                if (pasteRequested)
                    pasteRequested();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    NameValidator* validator_;
    bool composing_ = false;
    bool opened_ = false;
    QString openedText_;
    QElapsedTimer committed_;
};

// Keeps cells from becoming the current cell: the post names, and the
// officers' grade-and-class column, which the grade-and-class pad fills.
class CellGuard : public QItemSelectionModel
{
public:
    CellGuard(QAbstractItemModel* model, QObject* parent, std::function<bool(const QModelIndex&)> allowed)
        : QItemSelectionModel(model, parent)
        , allowed_(std::move(allowed))
    {
    }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index.isValid() && !allowed_(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    std::function<bool(const QModelIndex&)> allowed_;
};

// The names grid: the cursor rules, the pad's keys and the mouse.
class NameGrid : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

    std::function<bool(const QModelIndex&)> mayBecomeCurrent;
    std::function<void(int row)> refusedMove; // an attempt to move onto a refused cell
    std::function<void(int column, int row)> pressed;
    std::function<void()> doubleClicked;
    std::function<bool(QKeyEvent*)> keyPressed; // true when the pad took the key
    std::function<void(const QPoint&)> menuRequested;
    std::function<bool()> typing;
    std::function<void()> startTyping; // text typed while no editor is open
    QPointer<NameCellEditor> editor;
    // The grid keeps the keyboard for the editor just opened by a composition.
    bool holdingKeyboard = false;

    bool allows(const QModelIndex& index) const { return !mayBecomeCurrent || mayBecomeCurrent(index); }

    // Forgets the pad, which is going away: the grid then acts as a plain one.
    void detach()
    {
        mayBecomeCurrent = nullptr;
        refusedMove = nullptr;
        pressed = nullptr;
        doubleClicked = nullptr;
        keyPressed = nullptr;
        menuRequested = nullptr;
        typing = nullptr;
        startTyping = nullptr;
    }

    void closeOpenEditor()
    {
        if (editor)
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
        if (next.isValid() && !allows(next)) {
            if (refusedMove)
                refusedMove(next.row());
            return currentIndex();
        }
        return next;
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (!pressed) {
            QTableWidget::mousePressEvent(event);
            return;
        }
        const QModelIndex index = indexAt(event->position().toPoint());
        pressed(index.isValid() ? index.column() : -1, index.isValid() ? index.row() : -1);
        // Only the left button moves the cursor; the popup menu moves it itself.
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        if (index.isValid() && index.column() != kPostColumn && !allows(index)) {
            setFocus(Qt::MouseFocusReason);
            refusedMove(index.row());
            event->accept();
            return;
        }
        QTableWidget::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!pressed) {
            QTableWidget::mouseDoubleClickEvent(event);
            return;
        }
        const QModelIndex index = indexAt(event->position().toPoint());
        pressed(index.isValid() ? index.column() : -1, index.isValid() ? index.row() : -1);
        if (event->button() == Qt::LeftButton)
            doubleClicked();
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (keyPressed && keyPressed(event))
            return;
        // Text typed on a cell starts typing in it; the grid never searches.
        if (!editor && !event->text().isEmpty() && event->text().at(0).isPrint()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            openEditorForText();
            if (!editor) {
                event->accept();
                return;
            }
        }
        // Text typed while the open editor has lost the focus is its text.
        if (editor && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            editor->setFocus();
            QCoreApplication::sendEvent(editor, event);
            return;
        }
        QTableWidget::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (menuRequested)
            menuRequested(event->globalPos());
        event->accept();
    }

    bool event(QEvent* event) override
    {
        const bool done = QTableWidget::event(event);
        // The keys go to the open editor, as they would to the cell. Only
        // once the grid's own focus-in is over: the input method takes the
        // caret's place from whatever received a focus-in last.
        if (event->type() == QEvent::FocusIn && hasFocus()) {
            keepEditorOpen();
            if (editor)
                editor->setFocus(static_cast<QFocusEvent*>(event)->reason());
        }
        return done;
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (IsLateCommit(*event, false)) {
            event->accept();
            return;
        }
        if (event->commitString().isEmpty() && event->preeditString().isEmpty()) {
            event->ignore();
            return;
        }
        // A composition started on a cell goes on in the cell's editor. The
        // keyboard stays with the grid until that first composition ends:
        // moving it would make the input method commit what it has so far
        // (the first letter, unconverted).
        if (!editor) {
            holdingKeyboard = true;
            openEditorForText();
            if (!editor)
                holdingKeyboard = false;
        }
        if (!editor) {
            event->ignore();
            return;
        }
        QCoreApplication::sendEvent(editor, event);
        // Not at once: an input method that is still delivering its commit
        // would commit the same text again when the keyboard moves.
        if (holdingKeyboard && event->preeditString().isEmpty())
            QTimer::singleShot(0, this, [this] { handKeyboardToEditor(); });
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        // While the grid holds the keyboard for its editor, the input method
        // asks the grid where the caret is: the editor's answer, in the
        // grid's coordinates.
        if (!holdingKeyboard || !editor)
            return QTableWidget::inputMethodQuery(query);
        const QVariant answer = editor->inputMethodQuery(query);
        const QPoint offset = editor->mapTo(this, QPoint(0, 0));
        switch (query) {
        case Qt::ImCursorRectangle:
        case Qt::ImAnchorRectangle:
        case Qt::ImInputItemClipRectangle:
            return answer.toRectF().translated(offset);
        default:
            return answer;
        }
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // A composition belongs to the cell it was typed in.
        if (editor)
            CommitComposition(editor);
        QTableWidget::currentChanged(current, previous);
    }

    void closeEditor(QWidget* closing, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (closing == editor) {
            holdingKeyboard = false;
            editor.clear();
        }
        QTableWidget::closeEditor(closing, hint);
        // Not at once: the editor may close because the window is closing.
        QTimer::singleShot(0, this, [this] { keepEditorOpen(); });
    }

private:
    void handKeyboardToEditor()
    {
        if (!holdingKeyboard || !editor)
            return;
        holdingKeyboard = false;
        editor->setFocusProxy(nullptr);
        if (hasFocus())
            editor->setFocus(Qt::OtherFocusReason);
    }

    void openEditorForText()
    {
        const QModelIndex current = currentIndex();
        if (!startTyping || !current.isValid() || !(current.flags() & Qt::ItemIsEditable) || !allows(current))
            return;
        startTyping();
    }

    // In typing mode the editor is always open on the current cell: after
    // Esc has taken back the typing, after a move that was refused, and
    // while the teacher is in another window.
    void keepEditorOpen()
    {
        const QModelIndex current = currentIndex();
        if (typing && typing() && !editor && current.isValid() && (current.flags() & Qt::ItemIsEditable))
            edit(current);
    }
};

// Paints every cell bold and centred, opens the name editors and hands the
// pad the keys it acts on while an editor is open.
class NameCellDelegate : public QStyledItemDelegate
{
public:
    NameCellDelegate(NameGrid* grid, std::function<void()> refused)
        : QStyledItemDelegate(grid)
        , grid_(grid)
        , refused_(std::move(refused))
    {
    }

    std::function<void()> enterPressed;
    std::function<void()> deletePressed;
    std::function<void()> pastePressed;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& palette = option.palette;
        const bool fixed = index.column() == kPostColumn;
        QColor background = palette.color(QPalette::Active, QPalette::Base);
        QColor font = palette.color(QPalette::Active, QPalette::Text);
        if (fixed) {
            background = palette.color(QPalette::Active, QPalette::Button);
            font = palette.color(QPalette::Active, QPalette::WindowText);
        } else if (option.state & QStyle::State_Selected) {
            background = palette.color(QPalette::Active, QPalette::Highlight);
            font = palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        painter->save();
        painter->setFont(option.font);
        CellTextStyle bold;
        bold.Bold = true;
        DrawCellText(*painter, option.rect, index.data().toString(), background, font, bold);
        if (fixed)
            DrawFixedCellEdge(*painter, option.rect, palette.color(QPalette::Active, QPalette::Light));
        if (option.state & QStyle::State_HasFocus)
            DrawCellFocus(*painter, option.rect, font);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new NameCellEditor(parent);
        editor->setFont(grid_->font());
        editor->setRefusedHandler(refused_);
        editor->pasteRequested = pastePressed;
        // The grid holds what the editor shows at every keystroke, so the
        // table gets it whenever the class or group changes.
        auto* self = const_cast<NameCellDelegate*>(this);
        connect(editor, &QLineEdit::textEdited, self, [self, editor] { Q_EMIT self->commitData(editor); });
        grid_->editor = editor;
        // Opened by a composition: the editor's focus stays with the grid
        // until the composition ends.
        if (grid_->holdingKeyboard)
            editor->setFocusProxy(grid_);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<NameCellEditor*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (!line->hasShownText() || line->text() != text)
            line->showText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<NameCellEditor*>(editor)->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = dynamic_cast<NameCellEditor*>(object);
        // The composition goes into the cell before the editor closes.
        if (editor && event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            LeaveComposition(editor);
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter that finishes a composition belongs to the input method.
                if (!editor->isComposing() && !editor->justCommitted())
                    enterPressed();
                return true;
            }
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
                deletePressed();
                return true;
            }
            if (key->matches(QKeySequence::Paste)) {
                pastePressed();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                editor->setText(editor->openedText());
                Q_EMIT commitData(editor);
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    NameGrid* grid_;
    std::function<void()> refused_;
};

NameGrid* AsNameGrid(QTableWidget* grid)
{
    return static_cast<NameGrid*>(grid);
}

} // namespace

NameInputPad::NameInputPad(NameEntryContext context, Hooks replacements, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , hooks(std::move(replacements))
    , ctx_(std::move(context))
{
    if (!hooks.showMessage)
        hooks.showMessage = [this](const QString& text) { QMessageBox::warning(this, AppTitle, text); };
    if (!hooks.showNotice)
        hooks.showNotice = [this](const QString& text) {
            const QRect cell = nameGrid->visualRect(nameGrid->currentIndex());
            ShowFieldNote(nameGrid, nameGrid->viewport()->mapToGlobal(cell.bottomLeft()), text);
        };
    if (!hooks.askGradeClass)
        hooks.askGradeClass = [this]() -> std::optional<QString> {
            GradeClassPad pad(ctx_.ini, this);
            pad.move(GradeClassPadPlace(frameGeometry(), nameGrid->height(), groupPanel->y(), groupPanel->height(),
                                        buttonPanel->height()));
            if (pad.exec() != QDialog::Accepted)
                return std::nullopt;
            return pad.gradeClassText();
        };
    if (!hooks.askPageRange)
        hooks.askPageRange = [this](int* from, int* to) {
            QPrinter& printer = ctx_.printers.Printer();
            QPrintDialog dialog(&printer, this);
            dialog.setMinMax(1, 1);
            printer.setFromTo(1, 1);
            if (dialog.exec() != QDialog::Accepted)
                return false;
            *from = 1;
            *to = 1;
            return true;
        };
    if (!hooks.runPrint)
        hooks.runPrint = [this](const CertificateSource& source, const PrintQueue& queue) {
            PrintOnPrinter(this, ctx_.printers, source, queue);
        };
    if (!hooks.installedPrinters)
        hooks.installedPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
    if (!hooks.confirmOverflow)
        hooks.confirmOverflow = [this](const QString& question) { return AskToGoOnWithOverflow(this, question); };

    setObjectName(QStringLiteral("nameInputPad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("氏名入力パッド"));
    setFont(PixelFont(12));
    setFixedSize(kPadWidth, 2 * kPanelHeight + kClassAreaHeight);
    build();

    roster_ = new RosterWindow(ctx_.ini, ctx_.designerPos, ctx_.nonClientHeight,
                               [this](const QString& text) { hooks.showMessage(text); }, this);
    connectRoster();
    move(ctx_.designerPos.x() + 20, ctx_.designerPos.y() + ctx_.nonClientHeight + 5);

    groupNumber_ = 1;
    shownGroup_ = IndexOf(Group::Council);
    showGroupTabs(0);
    setPostNames(0);
    loadNames();

    roster_->loadRoster(0);
    roster_->setGroupMode(false, 0);
    roster_->setClassTabs(0);
    roster_->splitClasses(0);
    roster_->showClass(1);
    applyEditingMode();
    roster_->show();
    cursorToFirstName();
    nameGrid->setFocus();
}

NameInputPad::~NameInputPad()
{
    // The grid outlives this part of the pad while the window is torn down.
    AsNameGrid(nameGrid)->detach();
}

void NameInputPad::build()
{
    groupPanel = new QFrame(this);
    groupPanel->setObjectName(QStringLiteral("groupPanel"));
    groupPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    groupPanel->setGeometry(0, 0, kPadWidth, kPanelHeight);
    groupButtons = new QButtonGroup(this);
    groupButtons->setObjectName(QStringLiteral("groupButtons"));
    struct Button {
        const char* name;
        const char* caption;
        int left;
        int width;
        int fontSize;
    };
    const Button buttons[] = {{"grade1Button", "１年", 5, 50, 19},
                              {"grade2Button", "２年", 55, 50, 19},
                              {"grade3Button", "３年", 105, 50, 19},
                              {"councilButton", "生徒会", 155, 50, 15},
                              {"specialButton", "特別支援", 205, 70, 15}};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton(groupPanel);
        button->setObjectName(QString::fromLatin1(buttons[i].name));
        button->setText(QString::fromUtf8(buttons[i].caption));
        button->setGeometry(buttons[i].left, 10, buttons[i].width, 25);
        button->setFont(PixelFont(buttons[i].fontSize));
        button->setCheckable(true);
        groupButtons->addButton(button, i);
    }
    groupButtons->button(0)->setChecked(true);
    clearButton = new QToolButton(groupPanel);
    clearButton->setObjectName(QStringLiteral("clearNamesButton"));
    clearButton->setGeometry(320, 8, 33, 25);
    clearButton->setIcon(ClearNamesIcon());
    clearButton->setToolTip(QStringLiteral("生徒名消去"));

    classArea = new QWidget(this);
    classArea->setObjectName(QStringLiteral("classArea"));
    classArea->setGeometry(0, kPanelHeight, kPadWidth, kClassAreaHeight);
    classTabs = new QTabBar(classArea);
    classTabs->setObjectName(QStringLiteral("classTabs"));
    classTabs->setExpanding(false);
    classTabs->setUsesScrollButtons(true);
    classTabs->setFocusPolicy(Qt::NoFocus);
    const int tabHeight = std::max(classTabs->sizeHint().height(), fontMetrics().height() + 8);
    classTabs->setGeometry(0, 0, kPadWidth, tabHeight);

    auto* grid = new NameGrid(0, 3, classArea);
    nameGrid = grid;
    grid->setObjectName(QStringLiteral("nameGrid"));
    grid->setGeometry(4, tabHeight + 2, kPadWidth - 8, kClassAreaHeight - tabHeight - 6);
    grid->setFont(PixelFont(16));
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(0);
    grid->verticalHeader()->hide();
    grid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->setLineWidth(1);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(true);
    grid->setWordWrap(false);
    grid->setAttribute(Qt::WA_InputMethodEnabled, true);
    for (int c = 0; c < 3; ++c)
        SetColumnWidth(*grid, c, kNameColumnWidth);
    SetRowHeight(*grid, kRowHeight);
    QItemSelectionModel* plain = grid->selectionModel();
    grid->setSelectionModel(new CellGuard(grid->model(), grid, [grid](const QModelIndex& index) {
        return grid->allows(index);
    }));
    plain->deleteLater();

    auto* delegate = new NameCellDelegate(grid, [this] { notice(kNameRefusedMessage); });
    delegate->enterPressed = [this] { toggleTyping(); };
    delegate->deletePressed = [this] { clearSelectedNames(); };
    delegate->pastePressed = [this] { pasteFromClipboard(); };
    grid->setItemDelegate(delegate);

    grid->mayBecomeCurrent = [this](const QModelIndex& index) { return mayBecomeCurrent(index.row(), index.column()); };
    grid->refusedMove = [this](int row) {
        if (councilShown())
            askGradeClassLater(row);
    };
    grid->pressed = [this](int column, int row) {
        downColumn_ = column;
        downRow_ = row;
    };
    grid->doubleClicked = [this] {
        // In picking mode a double click opens the editor on this cell
        // alone, to correct a picked name by hand.
        if (downColumn_ > 0 && roster_->isRosterShown())
            openEditorOnCurrent();
    };
    grid->keyPressed = [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            toggleTyping();
            return true;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            clearSelectedNames();
            return true;
        }
        if (event->matches(QKeySequence::Paste)) {
            pasteFromClipboard();
            return true;
        }
        return false;
    };
    grid->menuRequested = [this](const QPoint& globalPos) { showGridMenu(globalPos); };
    grid->typing = [this] { return typing_; };
    grid->startTyping = [this] { setTyping(true); };

    gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("gridMenu"));
    printAction = gridMenu->addAction(QStringLiteral("印刷"));
    printAction->setObjectName(QStringLiteral("printCellAction"));

    buttonPanel = new QFrame(this);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    buttonPanel->setGeometry(0, kPanelHeight + kClassAreaHeight, kPadWidth, kPanelHeight);
    closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる(&C)"),
                                  buttonPanel);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(146, 8, 83, 25);
    closeButton->setFont(PixelFont(12, kButtonFace));
    closeButton->setAutoDefault(false);
    closeButton->setFocusPolicy(Qt::TabFocus);

    connect(groupButtons, &QButtonGroup::idClicked, this, &NameInputPad::chooseGroup);
    connect(classTabs, &QTabBar::currentChanged, this, &NameInputPad::changeClassTab);
    connect(nameGrid, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { storeCell(item->row(), item->column()); });
    connect(clearButton, &QToolButton::clicked, this, &NameInputPad::clearSelectedNames);
    connect(printAction, &QAction::triggered, this, &NameInputPad::printPressedCell);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void NameInputPad::connectRoster()
{
    connect(roster_, &RosterWindow::namePicked, this, &NameInputPad::takePickedName);
    connect(roster_, &RosterWindow::groupChosen, this, &NameInputPad::afterRosterGroupChosen);
}

bool NameInputPad::councilShown() const
{
    return groupNumber_ == BlockOf(Group::Council);
}

bool NameInputPad::mayBecomeCurrent(int /*row*/, int column) const
{
    if (column == kPostColumn)
        return false;
    return !(column == kSecondName && councilShown());
}

int NameInputPad::shownBlock() const
{
    return BlockOf(GroupAtIndex(shownGroup_));
}

int NameInputPad::shownClassRow() const
{
    if (shownTab_ < 0 || shownTab_ >= kMaxClasses || shownTab_ >= classTabs->count())
        return 0;
    return shownTab_ + 1;
}

QString NameInputPad::cellText(int column, int row) const
{
    const QTableWidgetItem* item = nameGrid->item(row, column);
    return item ? item->text() : QString();
}

void NameInputPad::setCellText(int column, int row, const QString& text)
{
    if (QTableWidgetItem* item = nameGrid->item(row, column))
        item->setText(text);
}

void NameInputPad::showGroupTabs(int groupIndex)
{
    SetClassTabs(*classTabs, ctx_.ini, shownGroup_, groupIndex);
    {
        const QSignalBlocker blocker(classTabs);
        classTabs->setCurrentIndex(0);
    }
    shownTab_ = classTabs->currentIndex();
    shownGroup_ = groupIndex;
    // A grade without classes has nowhere to keep names.
    nameGrid->setEnabled(classTabs->count() > 0);
}

void NameInputPad::setPostNames(int groupIndex)
{
    const QScopedValueRollback<bool> filling(loading_, true);
    const bool council = GroupAtIndex(groupIndex) == Group::Council;
    const int posts = std::clamp(council ? ctx_.ini.CouncilPostCount : ctx_.ini.CommitteePostCount, 0, kMaxPosts);
    const auto& names = council ? ctx_.ini.CouncilPostName : ctx_.ini.CommitteePostName;
    nameGrid->setRowCount(posts);
    for (int row = 0; row < posts; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (nameGrid->item(row, column))
                continue;
            auto* item = new QTableWidgetItem;
            item->setFlags(column == kPostColumn ? Qt::NoItemFlags
                                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            nameGrid->setItem(row, column, item);
        }
        nameGrid->item(row, kPostColumn)->setText(names[row]);
    }
}

void NameInputPad::clearNames()
{
    const QScopedValueRollback<bool> filling(loading_, true);
    for (int row = 0; row < nameGrid->rowCount(); ++row) {
        setCellText(kFirstName, row, QString());
        setCellText(kSecondName, row, QString());
    }
}

void NameInputPad::loadNames()
{
    const QScopedValueRollback<bool> filling(loading_, true);
    clearNames();
    const int classRow = shownClassRow();
    if (classRow == 0)
        return;
    for (int row = 0; row < nameGrid->rowCount(); ++row) {
        for (int column : {kFirstName, kSecondName})
            setCellText(column, row, ctx_.table.Slot(shownBlock(), classRow, SlotOfCell(column, row)));
    }
}

void NameInputPad::storeCell(int row, int column)
{
    if (loading_ || column == kPostColumn || row < 0 || row >= nameGrid->rowCount())
        return;
    const int classRow = shownClassRow();
    if (classRow == 0)
        return;
    QString& slot = ctx_.table.Slot(shownBlock(), classRow, SlotOfCell(column, row));
    const QString text = cellText(column, row);
    if (slot == text)
        return;
    slot = text;
    Q_EMIT namesChanged();
}

void NameInputPad::finishEditing()
{
    // The editor writes every keystroke into its cell; closing it keeps an
    // editor of the class left behind from writing into the class shown next.
    AsNameGrid(nameGrid)->closeOpenEditor();
}

void NameInputPad::chooseGroup(int groupIndex)
{
    if (groupButtons->checkedId() != groupIndex)
        groupButtons->button(groupIndex)->setChecked(true);
    finishEditing();
    groupNumber_ = BlockOf(GroupAtIndex(groupIndex));
    showGroupTabs(groupIndex);
    setPostNames(groupIndex);
    loadNames();

    roster_->loadRoster(groupIndex);
    roster_->setGroupMode(groupIndex >= IndexOf(Group::Council), groupIndex);
    // The council picks its officers from the grade 1 roster at first.
    const int rosterIndex = GroupAtIndex(groupIndex) == Group::Council ? 0 : groupIndex;
    roster_->setClassTabs(rosterIndex);
    roster_->splitClasses(rosterIndex);
    roster_->showClass(1);

    applyEditingMode();
    nameGrid->setFocus();
    cursorToFirstName();
    roster_->fitMaxHeight();
    fitNameColumns();
}

void NameInputPad::changeClassTab(int index)
{
    finishEditing();
    shownTab_ = index;
    loadNames();
    roster_->selectClassTab(index);
    roster_->showClass(index + 1);
}

void NameInputPad::applyEditingMode()
{
    setTyping(!roster_->isRosterShown());
}

void NameInputPad::setTyping(bool on)
{
    typing_ = on;
    nameGrid->setEditTriggers(on ? QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                                       | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    if (on)
        openEditorOnCurrent();
    else
        AsNameGrid(nameGrid)->closeOpenEditor();
}

bool NameInputPad::isEditorOpen() const
{
    return !AsNameGrid(nameGrid)->editor.isNull();
}

void NameInputPad::openEditorOnCurrent()
{
    const QModelIndex current = nameGrid->currentIndex();
    if (!isEditorOpen() && current.isValid() && (current.flags() & Qt::ItemIsEditable))
        nameGrid->edit(current);
}

void NameInputPad::toggleTyping()
{
    setTyping(!isEditorOpen());
}

void NameInputPad::cursorToFirstName()
{
    if (nameGrid->rowCount() == 0)
        return;
    nameGrid->setCurrentCell(0, kFirstName);
    if (typing_)
        openEditorOnCurrent();
}

void NameInputPad::fitNameColumns()
{
    // Measured with the columns as they stand, so a narrowing is undone by
    // the next measure.
    const int needed = GetGridWidth(*nameGrid, true);
    const int width = needed > classArea->width() - 8 ? 119 - ScrollBarExtent(*nameGrid) / 2 : kNameColumnWidth;
    SetColumnWidth(*nameGrid, kFirstName, width);
    SetColumnWidth(*nameGrid, kSecondName, width);
}

void NameInputPad::takePickedName(const QString& name, const QString& gradeClass)
{
    if (!IsStorableText(name)) {
        notice(kNameRefusedMessage);
        return;
    }
    const QModelIndex current = nameGrid->currentIndex();
    if (!current.isValid())
        return;
    int column = current.column();
    const int row = current.row();
    setCellText(column, row, name);
    if (councilShown()) {
        setCellText(kSecondName, row, gradeClass);
        column = kSecondName;
    }
    if (column == kFirstName)
        nameGrid->setCurrentCell(row, kSecondName);
    else if (row < nameGrid->rowCount() - 1)
        nameGrid->setCurrentCell(row + 1, kFirstName);
}

void NameInputPad::afterRosterGroupChosen()
{
    applyEditingMode();
    if (!councilShown()) {
        cursorToFirstName();
        nameGrid->setFocus();
    }
}

void NameInputPad::clearSelectedNames()
{
    ClearGridSelection(*nameGrid);
}

void NameInputPad::pasteFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    const QVector<QStringList> cells = SplitPastedCells(text);
    NameCellEditor* editor = AsNameGrid(nameGrid)->editor;
    if (editor && cells.size() == 1 && cells.first().size() == 1) {
        editor->insert(TrimBlanksAndControls(cells.first().first()));
        return;
    }
    pasteCells(text);
}

void NameInputPad::pasteCells(const QString& text)
{
    const QModelIndex start = nameGrid->currentIndex();
    if (!start.isValid() || start.column() == kPostColumn)
        return;
    const QVector<QStringList> cells = SplitPastedCells(text);
    for (const QStringList& row : cells) {
        for (const QString& cell : row) {
            if (!IsStorableText(cell) || cell.contains(QLatin1Char('\t'))) {
                notice(kNameRefusedMessage);
                return;
            }
        }
    }
    for (int i = 0; i < cells.size(); ++i) {
        const int row = start.row() + i;
        if (row >= nameGrid->rowCount())
            break;
        for (int j = 0; j < cells.at(i).size(); ++j) {
            const int column = start.column() + j;
            if (column > kSecondName)
                break;
            setCellText(column, row, TrimBlanksAndControls(cells.at(i).at(j)));
        }
    }
}

void NameInputPad::askGradeClassLater(int row)
{
    // The pad opens once the key or click that asked for it is done.
    if (gradeClassPending_)
        return;
    gradeClassPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            gradeClassPending_ = false;
            askGradeClass(row);
        },
        Qt::QueuedConnection);
}

void NameInputPad::askGradeClass(int row)
{
    if (!councilShown() || row < 0 || row >= nameGrid->rowCount())
        return;
    const std::optional<QString> text = hooks.askGradeClass();
    if (text)
        setCellText(kSecondName, row, *text);
    nameGrid->setFocus();
    if (typing_)
        openEditorOnCurrent();
}

void NameInputPad::showGridMenu(const QPoint& globalPos)
{
    // The post names and the officers' grade-and-class cells stay where
    // they are: the cursor does not move onto them.
    if (downRow_ >= 0 && downColumn_ >= 0 && mayBecomeCurrent(downRow_, downColumn_))
        nameGrid->setCurrentCell(downRow_, downColumn_);
    nameGrid->setFocus();
    gridMenu->popup(globalPos);
}

void NameInputPad::printPressedCell()
{
    // Only a name cell prints: a post name is no student.
    if (downRow_ < 0 || downRow_ >= nameGrid->rowCount() || downColumn_ < kFirstName)
        return;
    const QString pressed = cellText(downColumn_, downRow_);
    if (pressed.isEmpty())
        return;
    QString grade;
    QString name = pressed;
    if (councilShown()) {
        grade = cellText(kSecondName, downRow_);
        name = cellText(kFirstName, downRow_);
    } else if (groupNumber_ == BlockOf(Group::Special)) {
        // Printed as the print selection dialog prints the group.
        grade = ctx_.ini.SpecialClassName;
    } else {
        grade = GradeClassLine(groupNumber_, classTabs->currentIndex() + 1);
    }
    if (name.isEmpty())
        return;
    ctx_.queue.Clear();
    ctx_.queue.Add(grade, name, InsertPostName(ctx_.ini.BodyText, cellText(kPostColumn, downRow_)));
    ctx_.queue.FromPage = 1;
    ctx_.queue.ToPage = 1;

    if (hooks.installedPrinters().isEmpty()) {
        hooks.showMessage(kNoPrinterMessage);
        return;
    }
    if (ctx_.controlsToSettings)
        ctx_.controlsToSettings();
    const PrinterSession::Use use(ctx_.printers);
    int from = 1;
    int to = 1;
    if (!hooks.askPageRange(&from, &to))
        return;
    ctx_.queue.FromPage = from;
    ctx_.queue.ToPage = to;
    CertificateSource source;
    QString error;
    if (!PrepareCertificateSource(ctx_.ini, ctx_.layout, ctx_.sealPath, &source, &error)) {
        hooks.showMessage(error);
        return;
    }
    const QString overflow = OverflowQuestion(source, ctx_.queue, PageAreaOf(use.printer()), kGoOnPrinting);
    if (!overflow.isEmpty() && !hooks.confirmOverflow(overflow))
        return;
    hooks.runPrint(source, ctx_.queue);
}

void NameInputPad::notice(const QString& text)
{
    hooks.showNotice(text);
}

void NameInputPad::closeEvent(QCloseEvent* event)
{
    finishEditing();
    roster_->closeForPad();
    event->accept();
    Q_EMIT closed();
}
