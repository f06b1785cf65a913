#pragma once
// Commands that belong to whichever child window is active (edit, search,
// view options, hex view, file dump) are forwarded to it by number. The main
// menu holds each of them once; the active child says whether it is enabled
// and checked and carries it out.
#include <QAction>
#include <QList>

// Numbers of the delegated commands, as the child windows receive them.
namespace ActionID {
constexpr int EditUndo = 200;
constexpr int EditRedo = 201;
constexpr int EditCut = 202;
constexpr int EditCopy = 203;
constexpr int EditPaste = 204;
constexpr int EditDelete = 205;
constexpr int EditSelectAll = 206;
constexpr int SearchFind = 300;
constexpr int SearchReplace = 305;
constexpr int SearchAgain = 307;
constexpr int SearchGoTo = 310;
constexpr int ViewZoomIn = 400;
constexpr int ViewZoomOut = 401;
constexpr int ViewZoomActual = 402;
constexpr int ViewZoomFit = 403;
constexpr int ViewDivisions = 420;
constexpr int ViewDivisionsByte = 421;
constexpr int ViewDivisionsWord = 422;
constexpr int ViewDivisionsDWord = 423;
constexpr int ViewDivisionsQWord = 424;
constexpr int ViewDivisionsNone = 425;
constexpr int ViewOffsetDisplay = 430;
constexpr int ViewOffsetDisplayHex = 431;
constexpr int ViewOffsetDisplayDecimal = 432;
constexpr int ViewOffsetDisplayNone = 433;
constexpr int ViewCharset = 440;
constexpr int ViewCharsetASCII7 = 441;
constexpr int ViewCharsetASCII8 = 442;
constexpr int ViewCharsetANSI = 443;
constexpr int ViewCharsetMask = 444;
constexpr int ViewConversions = 450;
constexpr int ViewConversionsSigned = 451;
constexpr int ViewConversionsEndian = 452;
constexpr int ToolsHexViewer = 600;
constexpr int ToolsFileDump = 601;
constexpr int Unassigned = -1;
}  // namespace ActionID

// Implemented by a child window (or the frame inside it) that takes
// delegated commands. The defaults: disabled, unchecked, nothing to do.
class IDelegateTarget {
public:
    virtual ~IDelegateTarget() = default;
    virtual bool IsActionEnabled(int actionId) const
    {
        (void)actionId;
        return false;
    }
    virtual bool IsActionChecked(int actionId) const
    {
        (void)actionId;
        return false;
    }
    virtual void ExecuteAction(int actionId) { (void)actionId; }
    // Whether the window comes to the front after carrying out the command.
    virtual bool BringToFrontAfterAction(int actionId) const
    {
        (void)actionId;
        return true;
    }
};

// The delegated commands of the main menu and the target they forward to.
class TDelegatingActionList : public QObject {
    Q_OBJECT
public:
    explicit TDelegatingActionList(QObject *parent = nullptr) : QObject(parent) {}

    IDelegateTarget *ActiveDelegate() const { return activeDelegate_; }
    void SetActiveDelegate(IDelegateTarget *target);

    // Creates a delegating action with its number; the list owns nothing
    // but remembers the action.
    class TDelegatingAction *Add(class TDelegatingAction *action);
    const QList<class TDelegatingAction *> &Actions() const { return actions_; }

    // Enabled and checked of every action from the active delegate (both
    // false without one); the actions stay visible.
    void UpdateActions();
    // Hands the command to the active delegate; without one nothing happens.
    void Execute(int actionId);

signals:
    // The delegate wants its window in front after a command.
    void BringToFront(IDelegateTarget *target);

private:
    IDelegateTarget *activeDelegate_ = nullptr;
    QList<class TDelegatingAction *> actions_;
};

// An action whose command is carried out by the active child window.
class TDelegatingAction : public QAction {
    Q_OBJECT
public:
    TDelegatingAction(const QString &text, int actionId, TDelegatingActionList *list, QObject *parent = nullptr);
    int ActionID() const { return actionId_; }

private:
    int actionId_ = ActionID::Unassigned;
};
