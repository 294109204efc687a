/*
 * Maps the named fields of panel elements onto the flat 16-bit tables of ProjectTables, and loads,
 * saves, imports and exports those tables. Each element accessor passes a Family and a field
 * offset to CfgAt or DsnAt, which add the current screen's ScrBase or DsnBase, so SetScreen must
 * run before accessors reach a screen. One-entry fields go through Set1/Get1, two-entry numbers
 * through Set2/Get2 split at 256, and text through SetCodes/GetCodes as one ANSI code per entry.
 * Panel-wide settings sit at fixed entries 976 to 982, inside screen 0's part of PanelCfg, which
 * ClearScreenData and ImportScreenData leave untouched.
 */
#include "data/modOrvel.h"

#include "data/Ansi.h"
#include "data/PanelSizes.h"
#include "data/ProjectFiles.h"

#include <cmath>
#include <cstdio>

namespace kx4 {
namespace {

// A record family inside one screen of a table: first entry, record size, slot count.
struct Family {
    int start;
    int size;
    int count;
};

// The configuration families tile a screen's first 976 entries in order: pilots 0-255 (32×8),
// buttons 256-767 (32×16), sliders 768-847 (8×10), texts 848-975 (16×8).
constexpr Family kPilotRec{0, 8, kPilotCount};
constexpr Family kButtonRec{256, 16, kButtonCount};
constexpr Family kSliderRec{768, 10, kSliderCount};
constexpr Family kTextRec{848, 8, kTextCount};
// The design families fill all 2,048 design entries of a screen: buttons 0-1119 (32×35), sliders
// 1120-1151 (8×4), texts 1152-2047 (16×56).
constexpr Family kButtonDsn{0, 35, kButtonCount};
constexpr Family kSliderDsn{1120, 4, kSliderCount};
constexpr Family kTextDsn{1152, 56, kTextCount};

// Absolute and never added to ScrBase: the settings follow screen 0's text records, so only screen
// 0's entries hold them.
constexpr int kSettings = 976; // PanelSettings.Layout; the others follow

// The first entry of a field of slot `slot` in the screen whose table part starts at `base`,
// or null when the slot lies outside its family.
template <class Table>
auto Entry(Table& table, int base, const Family& f, int slot, int field) -> decltype(&table[0])
{
    // A field index names the first entry of a field; the multi-entry fields here start so that
    // they end inside the record, e.g. a caption at 11 plus 24 codes ends at entry 34 of 35.
    if (slot < 0 || slot >= f.count || field < 0 || field >= f.size)
        return nullptr;
    // The whole family must fit after base, so a base past the table, e.g. ScrBase 16,384 from
    // SetScreen(16), yields null instead of an out-of-range index.
    if (base < 0 || static_cast<std::size_t>(base + f.start + f.count * f.size) > table.size())
        return nullptr;
    // Example: button slot 2, field 1 on screen 1 is entry 1024 + 256 + 2×16 + 1 = 1313.
    return &table[static_cast<std::size_t>(base + f.start + slot * f.size + field)];
}

// Entry returns the type of &table[0], so these give const i16* inside const getters and i16*
// inside setters.
template <class Project>
auto CfgAt(Project& m, const Family& f, int slot, int field) { return Entry(m.PanelCfg, m.ScrBase, f, slot, field); }

template <class Project>
auto DsnAt(Project& m, const Family& f, int slot, int field) { return Entry(m.DesignCfg, m.DsnBase, f, slot, field); }

// A null entry from an out-of-range slot reads as 0 and is ignored on write.
int Get1(const i16* e) { return e ? *e : 0; }
void Set1(i16* e, int v)
{
    if (e)
        *e = static_cast<i16>(v);
}

// Two entries, high byte first; Mod keeps the sign of v as the stored files expect.
int Get2(const i16* e) { return e ? static_cast<i16>(e[0] * 256 + e[1]) : 0; }
// Example: 300 is stored as 1 then 44, and Get2 gives 1×256 + 44 = 300, narrowed to i16.
void Set2(i16* e, int v)
{
    if (!e)
        return;
    e[0] = static_cast<i16>(static_cast<int>(std::floor(v / 256.0)));
    e[1] = static_cast<i16>(v % 256);
}

// Writes exactly length entries: the ANSI form is cut at length bytes and the rest padded with 0,
// each byte stored as 0-255 rather than as a signed char.
void SetCodes(i16* e, int length, std::string_view utf8)
{
    if (!e)
        return;
    const std::string ansi = Utf8ToAnsi(utf8);
    for (int k = 0; k < length; ++k)
        e[k] = k < static_cast<int>(ansi.size()) ? static_cast<i16>(static_cast<std::uint8_t>(ansi[k])) : 0;
}

// Zero entries are skipped wherever they fall rather than ending the text; negative entries are
// skipped too, and values above 255 come back as '?'.
std::string GetCodes(const i16* e, int length)
{
    std::string out;
    if (!e)
        return out;
    for (int k = 0; k < length; ++k)
        if (e[k] > 0)
            AppendAnsiChar(out, e[k] <= 255 ? static_cast<std::uint8_t>(e[k]) : std::uint8_t{'?'});
    return out;
}

} // namespace

// 16 bytes hold any int, so numbers of three or more digits are not cut: 123 gives "123".
std::string TwoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string DefaultButtonCaption(int slot) { return "B " + TwoDigits(slot + 1); }

std::string Hex1(int v)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The unsigned cast lets a negative v give its low four bits as well: -1 gives "F".
    return std::string(1, kDigits[static_cast<unsigned>(v) & 0xF]);
}

std::string Hex2(int v)
{
    // High digit from bits 4-7, low digit from bits 0-3: 0xAB gives "AB", and 0x1AB also gives
    // "AB".
    return Hex1(static_cast<int>((static_cast<unsigned>(v) >> 4) & 0xF)) + Hex1(v);
}

bool PanelSettingsShowable(const ProjectTables& tables)
{
    // Reads absolute entries, as the settings accessors do, whatever screen is current; entries 3
    // (Beep) and 6 (MPFlag) are not checked.
    const auto within = [&](int entry, int highest) {
        const int v = tables.PanelCfg[static_cast<std::size_t>(kSettings + entry)];
        return v >= 0 && v <= highest;
    };
    // A layout outside 0-1 would be drawn in one orientation and written to the card in the other.
    return within(0, kMaxLayout) && within(1, kMaxBVAddress) && within(2, kMaxBVRange) &&
           within(4, kPanelSizeCount - 1) && within(5, kMaxSDFormat);
}

// For s in 0-15 the bases run up to 15,360 and 30,720, both within i16; every accessor uses them
// until the next call.
void modOrvel::SetScreen(int s)
{
    CurScreen = static_cast<i16>(s);
    ScrBase = static_cast<i16>(s * kScreenCfgEntries);
    DsnBase = static_cast<i16>(s * kScreenDsnEntries);
}

// ---------------------------------------------------------------- reset and clear

void modOrvel::ResetAll()
{
    DataFile = std::string(kNoDataFile);
    PanelCfg.fill(0);
    DesignCfg.fill(0);
    // Each screen is made current in turn because the button and text setters write through
    // ScrBase and DsnBase.
    for (int s = 0; s < kScreenCount; ++s) {
        SetScreen(s);
        ScreenBG[s] = "[&HEFEFEF&]";
        // Screen 0 gets its own background text; every other screen gets the same colour string.
        if (s == 0)
            ScreenBG[s] = "[*L]";
        for (int i = 0; i < kButtonCount; ++i) {
            SetBtnWidth(i, 96);
            SetBtnHeight(i, 32);
            SetBtnText(i, DefaultButtonCaption(i));
        }
        for (int i = 0; i < kTextCount; ++i) {
            SetTxtWidth(i, 128);
            SetTxtHeight(i, 64);
        }
    }
    // The settings are absolute, so they are set once after the loop; SDFormat 0 repeats what the
    // zero fill already left.
    SetBVRange(3);
    SetSDFormat(0);
    // The loop leaves screen 15 current; this makes screen 0 current again, with its bases.
    SetScreen(0);
    DataChanged = false;
    // -1 marks that no element of that family is chosen.
    SelButton = SelPilot = SelSlider = SelText = -1;
}

void modOrvel::ClearScreenData()
{
    // Clearing the Home screen must not reset the panel-wide settings that share its entries.
    std::array<i16, 7> settings{};
    // Entries 976-982 lie inside screen 0's 1,024, so the fill below would clear them; they are
    // saved for every screen, and restoring them changes nothing elsewhere.
    std::copy_n(PanelCfg.begin() + kSettings, settings.size(), settings.begin());

    std::fill_n(PanelCfg.begin() + ScrBase, kScreenCfgEntries, i16{0});
    std::fill_n(DesignCfg.begin() + DsnBase, kScreenDsnEntries, i16{0});
    ScreenBG[CurScreen] = "[&HFFFFFF&]";
    for (int i = 0; i < kButtonCount; ++i) {
        SetBtnWidth(i, 96);
        SetBtnHeight(i, 32);
        SetBtnText(i, DefaultButtonCaption(i));
    }
    // Only text slots 0-7 get default sizes here; slots 8-15 keep the 0 left by the fill.
    for (int i = 0; i < 8; ++i) {
        SetTxtWidth(i, 128);
        SetTxtHeight(i, 64);
    }
    std::copy(settings.begin(), settings.end(), PanelCfg.begin() + kSettings);
    SelButton = SelPilot = SelSlider = SelText = -1;
}

// ---------------------------------------------------------------- files

IoResult modOrvel::LoadData()
{
    // Reading into a separate object keeps the project as it was when the read fails.
    ProjectTables loaded;
    IoResult r = LoadPanelDataFile(DataFile, loaded);
    if (!r)
        return r;
    // Assigns only the ProjectTables part; the current screen, selections, file paths and other
    // state stay as they were.
    static_cast<ProjectTables&>(*this) = std::move(loaded);
    DataChanged = false;
    return r;
}

IoResult modOrvel::SaveData()
{
    // DataChanged stays set when the write fails, so the changes still count as unsaved.
    IoResult r = SavePanelDataFile(*this, DataFile);
    if (r)
        DataChanged = false;
    return r;
}

IoResult modOrvel::ImportScreenData()
{
    ScreenData screen;
    IoResult r = ImportScreenFile(ScreenFile, screen);
    if (!r)
        return r;
    // ExpCfg holds 976 entries, one screen's records only, so the copy into PanelCfg leaves
    // entries 976-1023 of the screen, screen 0's panel settings among them, untouched.
    ExpCfg = screen.cfg;
    ExpDsn = screen.dsn;
    std::copy(ExpCfg.begin(), ExpCfg.end(), PanelCfg.begin() + ScrBase);
    std::copy(ExpDsn.begin(), ExpDsn.end(), DesignCfg.begin() + DsnBase);
    ScreenBG[CurScreen] = screen.background;
    return r;
}

IoResult modOrvel::ExportScreenData()
{
    // The buffers are refilled from the current screen before the ScreenData is built, so they
    // also keep the last exported screen.
    std::copy_n(PanelCfg.begin() + ScrBase, ExpCfg.size(), ExpCfg.begin());
    std::copy_n(DesignCfg.begin() + DsnBase, ExpDsn.size(), ExpDsn.begin());
    return ExportScreenFile(ScreenData{ExpCfg, ExpDsn, ScreenBG[CurScreen]}, ScreenFile);
}

// ---------------------------------------------------------------- panel settings

void modOrvel::SetLayout(int v) { PanelCfg[kSettings + 0] = static_cast<i16>(v); }
// Each setting uses entry 976 + n whatever ScrBase is, so any screen being current reads and
// writes the same values.
int modOrvel::GetLayout() const { return PanelCfg[kSettings + 0]; }
void modOrvel::SetBVAddress(int v) { PanelCfg[kSettings + 1] = static_cast<i16>(v); }
int modOrvel::GetBVAddress() const { return PanelCfg[kSettings + 1]; }
void modOrvel::SetBVRange(int v) { PanelCfg[kSettings + 2] = static_cast<i16>(v); }
int modOrvel::GetBVRange() const { return PanelCfg[kSettings + 2]; }
// Reads the same entry as GetBVRange.
int modOrvel::GetDevRange() const { return GetBVRange(); }
void modOrvel::SetBeep(int v) { PanelCfg[kSettings + 3] = static_cast<i16>(v); }
int modOrvel::GetBeep() const { return PanelCfg[kSettings + 3]; }
void modOrvel::SetScnRes(int v) { PanelCfg[kSettings + 4] = static_cast<i16>(v); }
int modOrvel::GetScnRes() const { return PanelCfg[kSettings + 4]; }
void modOrvel::SetSDFormat(int v) { PanelCfg[kSettings + 5] = static_cast<i16>(v); }
int modOrvel::GetSDFormat() const { return PanelCfg[kSettings + 5]; }
void modOrvel::SetMPFlag(int v) { PanelCfg[kSettings + 6] = static_cast<i16>(v); }

// ---------------------------------------------------------------- element accessors

void modOrvel::SetPilotEnabled(int slot, int v) { Set1(CfgAt(*this, kPilotRec, slot, 0), v); }
// Pilot record: 0 enabled, 1 icon, 2-3 left, 4-5 top, 6 device, 7 number.
int modOrvel::GetPilotEnabled(int slot) const { return Get1(CfgAt(*this, kPilotRec, slot, 0)); }
void modOrvel::SetPilotIcon(int slot, int v) { Set1(CfgAt(*this, kPilotRec, slot, 1), v); }
int modOrvel::GetPilotIcon(int slot) const { return Get1(CfgAt(*this, kPilotRec, slot, 1)); }
void modOrvel::SetPilotLeft(int slot, int v) { Set2(CfgAt(*this, kPilotRec, slot, 2), v); }
int modOrvel::GetPilotLeft(int slot) const { return Get2(CfgAt(*this, kPilotRec, slot, 2)); }
void modOrvel::SetPilotTop(int slot, int v) { Set2(CfgAt(*this, kPilotRec, slot, 4), v); }
int modOrvel::GetPilotTop(int slot) const { return Get2(CfgAt(*this, kPilotRec, slot, 4)); }
void modOrvel::SetPilotDevice(int slot, int v) { Set1(CfgAt(*this, kPilotRec, slot, 6), v); }
int modOrvel::GetPilotDevice(int slot) const { return Get1(CfgAt(*this, kPilotRec, slot, 6)); }
void modOrvel::SetPilotNum(int slot, int v) { Set1(CfgAt(*this, kPilotRec, slot, 7), v); }
int modOrvel::GetPilotNum(int slot) const { return Get1(CfgAt(*this, kPilotRec, slot, 7)); }

// Button record: 0 type, 1-2 left, 3-4 right, 5-6 top, 7-8 bottom, 9 device, 10-15 the password as
// six decimal digits.
void modOrvel::SetBtnType(int slot, int v) { Set1(CfgAt(*this, kButtonRec, slot, 0), v); }
int modOrvel::GetBtnType(int slot) const { return Get1(CfgAt(*this, kButtonRec, slot, 0)); }
void modOrvel::SetBtnLeft(int slot, int v) { Set2(CfgAt(*this, kButtonRec, slot, 1), v); }
int modOrvel::GetBtnLeft(int slot) const { return Get2(CfgAt(*this, kButtonRec, slot, 1)); }
void modOrvel::SetBtnRight(int slot, int v) { Set2(CfgAt(*this, kButtonRec, slot, 3), v); }
void modOrvel::SetBtnTop(int slot, int v) { Set2(CfgAt(*this, kButtonRec, slot, 5), v); }
int modOrvel::GetBtnTop(int slot) const { return Get2(CfgAt(*this, kButtonRec, slot, 5)); }
void modOrvel::SetBtnBottom(int slot, int v) { Set2(CfgAt(*this, kButtonRec, slot, 7), v); }
void modOrvel::SetBtnDevice(int slot, int v) { Set1(CfgAt(*this, kButtonRec, slot, 9), v); }
int modOrvel::GetBtnDevice(int slot) const { return Get1(CfgAt(*this, kButtonRec, slot, 9)); }

void modOrvel::SetBtnPassword(int slot, std::int32_t v)
{
    i16* e = CfgAt(*this, kButtonRec, slot, 10);
    if (!e)
        return;
    // Stores the six lowest decimal digits, the most significant at entry 10: 123456 becomes
    // 1,2,3,4,5,6, and higher digits are dropped.
    std::int64_t rest = v;
    for (int k = 5; k >= 0; --k) {
        e[k] = static_cast<i16>(rest % 10);
        rest = static_cast<std::int64_t>(std::floor(static_cast<double>(rest) / 10.0));
    }
}

std::int32_t modOrvel::GetBtnPassword(int slot) const
{
    const i16* e = CfgAt(*this, kButtonRec, slot, 10);
    if (!e)
        return 0;
    // Damaged entries may hold any 16-bit value: the sum wraps to 32 bits instead of overflowing.
    std::uint32_t v = 0;
    // Rebuilds the number as v×10 + digit from entry 10 on: 1,2,3,4,5,6 gives 123456.
    for (int k = 0; k < 6; ++k)
        v = v * 10u + static_cast<std::uint32_t>(e[k]);
    return static_cast<std::int32_t>(v);
}

// Button design: 0 image, 1-2 width, 3-4 height, 5-6 text x, 7-8 text y, 9 text colour, 10 size
// and linked flag, 11-34 caption.
void modOrvel::SetBtnImage(int slot, int v) { Set1(DsnAt(*this, kButtonDsn, slot, 0), v); }
int modOrvel::GetBtnImage(int slot) const { return Get1(DsnAt(*this, kButtonDsn, slot, 0)); }
void modOrvel::SetBtnWidth(int slot, int v) { Set2(DsnAt(*this, kButtonDsn, slot, 1), v); }
int modOrvel::GetBtnWidth(int slot) const { return Get2(DsnAt(*this, kButtonDsn, slot, 1)); }
void modOrvel::SetBtnHeight(int slot, int v) { Set2(DsnAt(*this, kButtonDsn, slot, 3), v); }
int modOrvel::GetBtnHeight(int slot) const { return Get2(DsnAt(*this, kButtonDsn, slot, 3)); }
void modOrvel::SetBtnTxtX(int slot, int v) { Set2(DsnAt(*this, kButtonDsn, slot, 5), v); }
int modOrvel::GetBtnTxtX(int slot) const { return Get2(DsnAt(*this, kButtonDsn, slot, 5)); }
void modOrvel::SetBtnTxtY(int slot, int v) { Set2(DsnAt(*this, kButtonDsn, slot, 7), v); }
int modOrvel::GetBtnTxtY(int slot) const { return Get2(DsnAt(*this, kButtonDsn, slot, 7)); }
void modOrvel::SetBtnTextColor(int slot, int v) { Set1(DsnAt(*this, kButtonDsn, slot, 9), v); }
int modOrvel::GetBtnTextColor(int slot) const { return Get1(DsnAt(*this, kButtonDsn, slot, 9)); }

void modOrvel::SetBtnSize(int slot, int v)
{
    // Keeps bits 4-11, the linked bit 16 among them, and adds v, so a v of 0-15 lands in bits 0-3;
    // with linked set and size 3 the entry is 19, read back as 19 & 15 = 3 and linked 1.
    if (i16* e = DsnAt(*this, kButtonDsn, slot, 10))
        *e = static_cast<i16>((*e & 0xFF0) + v);
}
int modOrvel::GetBtnSize(int slot) const { return Get1(DsnAt(*this, kButtonDsn, slot, 10)) & 15; }

void modOrvel::SetBtnLinked(int slot, int v)
{
    // Sets or clears bit 16 alone; 0xFEF keeps bits 0-3 and 5-11.
    if (i16* e = DsnAt(*this, kButtonDsn, slot, 10))
        *e = static_cast<i16>(v != 0 ? (*e | 16) : (*e & 0xFEF));
}
int modOrvel::GetBtnLinked(int slot) const { return (Get1(DsnAt(*this, kButtonDsn, slot, 10)) & 16) / 16; }

void modOrvel::SetBtnText(int slot, std::string_view utf8) { SetCodes(DsnAt(*this, kButtonDsn, slot, 11), kCaptionLength, utf8); }
std::string modOrvel::GetBtnText(int slot) const { return GetCodes(DsnAt(*this, kButtonDsn, slot, 11), kCaptionLength); }

void modOrvel::SetSldImage(int slot, int v)
{
    // Slider entry 0 packs the image in bits 0-6 and the track flag in bit 128; with the track
    // set, image 5 is stored as 133.
    if (i16* e = CfgAt(*this, kSliderRec, slot, 0))
        *e = static_cast<i16>((*e & 128) + v);
}
int modOrvel::GetSldImage(int slot) const { return Get1(CfgAt(*this, kSliderRec, slot, 0)) & 127; }

void modOrvel::SetSldTrack(int slot, int v)
{
    if (i16* e = CfgAt(*this, kSliderRec, slot, 0))
        *e = static_cast<i16>(v != 0 ? (*e | 128) : (*e & 127));
}
int modOrvel::GetSldTrack(int slot) const { return (Get1(CfgAt(*this, kSliderRec, slot, 0)) & 128) / 128; }

// Slider record: 1 device, 2-3 left, 4-5 right, 6-7 top, 8-9 bottom; slider design: 0-1 width, 2-3
// height.
void modOrvel::SetSldDevice(int slot, int v) { Set1(CfgAt(*this, kSliderRec, slot, 1), v); }
int modOrvel::GetSldDevice(int slot) const { return Get1(CfgAt(*this, kSliderRec, slot, 1)); }
void modOrvel::SetSldLeft(int slot, int v) { Set2(CfgAt(*this, kSliderRec, slot, 2), v); }
int modOrvel::GetSldLeft(int slot) const { return Get2(CfgAt(*this, kSliderRec, slot, 2)); }
void modOrvel::SetSldRight(int slot, int v) { Set2(CfgAt(*this, kSliderRec, slot, 4), v); }
void modOrvel::SetSldTop(int slot, int v) { Set2(CfgAt(*this, kSliderRec, slot, 6), v); }
int modOrvel::GetSldTop(int slot) const { return Get2(CfgAt(*this, kSliderRec, slot, 6)); }
void modOrvel::SetSldBottom(int slot, int v) { Set2(CfgAt(*this, kSliderRec, slot, 8), v); }
void modOrvel::SetSldWidth(int slot, int v) { Set2(DsnAt(*this, kSliderDsn, slot, 0), v); }
int modOrvel::GetSldWidth(int slot) const { return Get2(DsnAt(*this, kSliderDsn, slot, 0)); }
void modOrvel::SetSldHeight(int slot, int v) { Set2(DsnAt(*this, kSliderDsn, slot, 2), v); }
int modOrvel::GetSldHeight(int slot) const { return Get2(DsnAt(*this, kSliderDsn, slot, 2)); }

// Text record: 0 type, 1-2 left, 3-4 top, 5 slider device, 6 panel font, 7 panel colour.
void modOrvel::SetTxtType(int slot, int v) { Set1(CfgAt(*this, kTextRec, slot, 0), v); }
int modOrvel::GetTxtType(int slot) const { return Get1(CfgAt(*this, kTextRec, slot, 0)); }
void modOrvel::SetTxtLeft(int slot, int v) { Set2(CfgAt(*this, kTextRec, slot, 1), v); }
int modOrvel::GetTxtLeft(int slot) const { return Get2(CfgAt(*this, kTextRec, slot, 1)); }
void modOrvel::SetTxtTop(int slot, int v) { Set2(CfgAt(*this, kTextRec, slot, 3), v); }
int modOrvel::GetTxtTop(int slot) const { return Get2(CfgAt(*this, kTextRec, slot, 3)); }
void modOrvel::SetTxtSldDev(int slot, int v) { Set1(CfgAt(*this, kTextRec, slot, 5), v); }
int modOrvel::GetTxtSldDev(int slot) const { return Get1(CfgAt(*this, kTextRec, slot, 5)); }
void modOrvel::SetTxtPanelFont(int slot, int v) { Set1(CfgAt(*this, kTextRec, slot, 6), v); }
void modOrvel::SetTxtPanelColor(int slot, int v) { Set1(CfgAt(*this, kTextRec, slot, 7), v); }
// Text design: 0 colour, 1 font size, 2-3 width, 4-5 height, 6-55 the 50 text codes.
void modOrvel::SetTxtColor(int slot, int v) { Set1(DsnAt(*this, kTextDsn, slot, 0), v); }
int modOrvel::GetTxtColor(int slot) const { return Get1(DsnAt(*this, kTextDsn, slot, 0)); }
void modOrvel::SetTxtFontSize(int slot, int v) { Set1(DsnAt(*this, kTextDsn, slot, 1), v); }
int modOrvel::GetTxtFontSize(int slot) const { return Get1(DsnAt(*this, kTextDsn, slot, 1)); }
void modOrvel::SetTxtWidth(int slot, int v) { Set2(DsnAt(*this, kTextDsn, slot, 2), v); }
int modOrvel::GetTxtWidth(int slot) const { return Get2(DsnAt(*this, kTextDsn, slot, 2)); }
void modOrvel::SetTxtHeight(int slot, int v) { Set2(DsnAt(*this, kTextDsn, slot, 4), v); }
int modOrvel::GetTxtHeight(int slot) const { return Get2(DsnAt(*this, kTextDsn, slot, 4)); }
void modOrvel::SetTxtText(int slot, std::string_view utf8) { SetCodes(DsnAt(*this, kTextDsn, slot, 6), kTextLength, utf8); }
std::string modOrvel::GetTxtText(int slot) const { return GetCodes(DsnAt(*this, kTextDsn, slot, 6), kTextLength); }

} // namespace kx4
