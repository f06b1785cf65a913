// The hex viewer's "Find Hex" and "Go to Offset" dialogs.
#include "formHexGoto.h"
#include "formHexSearch.h"
#include "hexTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Adds nothing to HexGuiTest; the separate name gives these tests a suite of their own.
class HexDialogs : public HexGuiTest {};

// The rows share one dialog, so each sets the type, byte order and text again instead of relying
// on what the row before left behind. 300 is 012Ch, hence 2C 01 in little-endian and 01 2C in
// big-endian order.
TEST_F(HexDialogs, FindValueHints)
{
    TfrmHexSearch dialog;
    struct {
        const char *Text;
        int Type;  // list position: byte, word, dword, single, double
        bool BigEndian;
        const char *Hint;
        // An empty string also marks the row as invalid: OK must then be disabled, and the hex
        // field is not compared.
        const char *Hex;  // the hex field for a valid value
    } cases[] = {
        {"300", 0, false, "Value 300 out of range for byte", ""},
        {"200", 0, false, "Valid input", "C8 "},
        {"300", 1, false, "Valid input", "2C 01 "},
        {"300", 1, true, "Valid input", "01 2C "},
        {"1.5", 3, false, "Valid input", "00 00 C0 3F "},
        {"", 2, false, "No value entered", ""},
        {"zz", 4, false, "Invalid double value: zz", ""},
    };
    for (const auto &c : cases) {
        dialog.ValueTypeList()->setCurrentIndex(c.Type);
        dialog.BigEndianBox()->setChecked(c.BigEndian);
        dialog.ValueEdit()->clear();
        QTest::keyClicks(dialog.ValueEdit(), c.Text);
        // The empty row types nothing, so its kind is selected by hand; rows with text must end up
        // with the Value kind without this call.
        if (!*c.Text)
            dialog.SetKind(THexSearchKind::Value);
        EXPECT_EQ(dialog.Kind(), THexSearchKind::Value);
        EXPECT_EQ(dialog.Hint(), c.Hint) << c.Text;
        EXPECT_EQ(dialog.OkButton()->isEnabled(), *c.Hex != 0) << c.Text;
        if (*c.Hex) {
            EXPECT_EQ(dialog.HexEdit()->text(), c.Hex) << c.Text;
        }
    }
}

TEST_F(HexDialogs, BigEndianOnlyForWiderTypes)
{
    TfrmHexSearch dialog;
    for (int type = 0; type < 5; ++type) {
        dialog.ValueTypeList()->setCurrentIndex(type);
        // Index 0 is the byte type, and a single byte has no order to choose.
        EXPECT_EQ(dialog.BigEndianBox()->isEnabled(), type != 0) << type;
    }
    // Pins position 3, which FindValueHints uses as a bare number.
    EXPECT_EQ(dialog.ValueTypeList()->itemText(3), "single");
}

TEST_F(HexDialogs, FindTextAndHex)
{
    TfrmHexSearch dialog;
    EXPECT_EQ(dialog.Hint(), "No value entered");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.TextEdit(), "AB");
    EXPECT_EQ(dialog.Kind(), THexSearchKind::Text);
    EXPECT_EQ(dialog.HexEdit()->text(), "41 42 ");
    // With the text kind the hex field only displays the converted bytes; it has to become
    // writable once the hex kind is selected below.
    EXPECT_TRUE(dialog.HexEdit()->isReadOnly());
    EXPECT_EQ(dialog.Hint(), "Valid input");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.TextEdit()->clear();
    dialog.SetKind(THexSearchKind::Text);
    EXPECT_EQ(dialog.Hint(), "No value entered");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());

    // Hex digits typed into the hex field.
    dialog.SetKind(THexSearchKind::Hex);
    dialog.HexEdit()->clear();
    QTest::keyClicks(dialog.HexEdit(), "4");
    EXPECT_EQ(dialog.Kind(), THexSearchKind::Hex);
    EXPECT_FALSE(dialog.HexEdit()->isReadOnly());
    // One digit is already a complete input, as a lone digit stands for a byte below 10h.
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // The key is appended to the 4 and is not filtered out, so the hint quotes the whole field,
    // 4G.
    QTest::keyClicks(dialog.HexEdit(), "G");
    EXPECT_EQ(dialog.Hint(), "Invalid hex value: 4G");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

TEST_F(HexDialogs, FindSettingsRoundTrip)
{
    THexSearchInfo info;
    info.Kind = THexSearchKind::Value;
    // As a word, -2 is FFFEh, which gives FF FE in big-endian order. Bytes is not filled in here,
    // so the value compared at the end has to come from the dialog's own conversion.
    info.Input = "-2";
    info.ValueType = THexValueType::Word;
    info.BigEndian = true;
    info.Backward = true;
    info.EntireScope = true;
    TfrmHexSearch dialog;
    dialog.SetInfo(info);
    const THexSearchInfo back = dialog.Info();
    EXPECT_EQ(back.Kind, info.Kind);
    EXPECT_EQ(back.Input, info.Input);
    EXPECT_EQ(back.ValueType, info.ValueType);
    EXPECT_TRUE(back.BigEndian);
    EXPECT_TRUE(back.Backward);
    EXPECT_TRUE(back.EntireScope);
    EXPECT_EQ(back.Bytes, (THexString{0xFF, 0xFE}));
}

TEST_F(HexDialogs, GoToFieldsMirrorEachOther)
{
    TfrmHexGoto dialog;
    EXPECT_EQ(dialog.windowTitle(), "Go to Offset");
    struct {
        // Only one field is typed into per row, but both are checked. Values are signed 32-bit
        // numbers: -1 mirrors as FFFFFFFF and back. Mirrored hex is upper case, while digits typed
        // into the hex field keep their case, as in 1f.
        bool Decimal;  // typed into the decimal field, else the hex field
        const char *Typed;
        const char *DecimalText, *HexText;
    } cases[] = {
        {true, "255", "255", "FF"},
        {true, "12a3", "123", "7B"},   // letters are refused
        {true, "-1", "-1", "FFFFFFFF"},
        {true, "1-2", "12", "C"},      // the minus only leads
        {false, "1f", "31", "1f"},
        {false, "g10", "16", "10"},
        {false, "FFFFFFFF0", "-1", "FFFFFFFF"},  // at most 8 digits
    };
    for (const auto &c : cases) {
        QLineEdit *edit = c.Decimal ? dialog.DecimalEdit() : dialog.HexEdit();
        edit->clear();
        QTest::keyClicks(edit, c.Typed);
        EXPECT_EQ(dialog.DecimalEdit()->text(), c.DecimalText) << c.Typed;
        EXPECT_EQ(dialog.HexEdit()->text(), c.HexText) << c.Typed;
    }
    // A field left empty reads 0.
    dialog.DecimalEdit()->clear();
    // QLineEdit emits this signal on Enter or when focus leaves, not from clear(), so the test
    // emits it itself.
    emit dialog.DecimalEdit()->editingFinished();
    EXPECT_EQ(dialog.DecimalEdit()->text(), "0");
    EXPECT_EQ(dialog.HexEdit()->text(), "0");
}

TEST_F(HexDialogs, GoToRefusesNegativeOffsetsExceptFromTheCaret)
{
    TfrmHexGoto dialog;
    QStringList errors;
    // Collects the messages in a list, so the test can count them and no message box has to be
    // closed.
    dialog.ShowError = [&](const QString &message) { errors << message; };
    for (THexGotoRelation relation : {THexGotoRelation::Block, THexGotoRelation::File}) {
        dialog.SetValue(-5);
        dialog.SetRelation(relation);
        // Gives each pass a known result, so that an accept() that went through would show up as
        // Accepted.
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Two copies of the message, one for each relation tried in the loop.
    EXPECT_EQ(errors, QStringList(2, "Offset can only be negative when jumping relative to current position"));
    // The value is still -5 from the last pass; only the relation changes, and that alone makes
    // accept() succeed.
    dialog.SetRelation(THexGotoRelation::CurrentPosition);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Value(), -5);
}

} // namespace
