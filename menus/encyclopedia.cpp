// The enemy encyclopedia: the list of enemy kinds, the stat panel of a
// known kind and the comments.  The entries are read from the enemy list
// at every visit, so a kind examined since the last one shows at once.
#include "menus/encyclopedia.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/enemy_list.h"
#include "field/field_view.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// The comments
// ---------------------------------------------------------------------------
// A kind's comment; a kind with a single line has one full-width space as
// its second.
struct EnemyComment {
    // The key of the lookup. Position in the table cannot stand in for it, because the table has
    // no row for kind 22 and every later row sits one place lower than its number.
    int kind;
    const char* line1;
    const char* line2;
};

const char* const ONE_LINE = "　";

const EnemyComment ENEMY_COMMENTS[] = {
    {0, "ザコの中のザコとして名高い、由緒正しきザコ。", "アクションコマンドの練習台にぴったり。"},
    {1, "いたずら好きの小さな妖精。", "宙に浮いているので、ハンマーは届かない。"},
    {2, "恨みを抱えてさまよう魂のようなもの。", "防御の大切さを身をもって教えてくれる。"},
    {3, "お札をまとってふわふわ浮かぶ玉。", "弾を撃ってくるので、油断は禁物。"},
    {4, "ザコの王様の、そのまた王様。", "HPは多いが、こちらの火力なら押し切れる。"},
    {5, "闇に染まったケダマ。見た目ほど強くはない。", ONE_LINE},
    {6, "森を飛び回る羽虫の親分。", "群れで来られると少々面倒。"},
    {7, "黒幕を名乗っているが、どう見ても下っ端。", ONE_LINE},
    {8, "捨てられた傘が化けたもの。", "雨の日には少しだけ元気になるらしい。"},
    {9, "ページをめくって呪文を唱える魔導書。", "読書の邪魔をすると本気で怒る。"},
    {10, "闇に操られた人形。", "本当は気のいい子なのだが……。"},
    {11, "中身は誰にもわからない黒い箱。", "開けてびっくり、叩いてびっくり。"},
    {12, "鉄壁の守りを誇る、まさに動く要塞。", "生半可な攻撃はまるで通らない。"},
    {13, "かつて人形師が住んでいた家のなれの果て。", "それにしても、でかい……。"},
    {14, "人形を操る腕前は右に出る者なし。", "糸さばきに見とれていると痛い目を見る。"},
    {15, "お蔵入りになったデータの名残。", ONE_LINE},
    {16, "チュンチュン鳴きながら突っついてくる。", ONE_LINE},
    {17, "竹林を跳ね回る野ウサギ。", "満月の夜には餅をつきたくなるらしい。"},
    {18, "人の財布を狙う盗人。", "その正体は……まさか、あの人？"},
    {19, "殻にこもって固くなったケダマ。", "力をためてからの一撃に気をつけよう。"},
    {20, "羽の生えたウサギ。", "跳ねるのか飛ぶのか、はっきりしてほしい。"},
    {21, "竹林の奥の館に住むお姫様。", "わがままだが、根は悪くない。"},
    {23, "地の底をさまよう亡霊。", "放っておくと大きくなるので、早めに倒そう。"},
    {24, "力自慢の鬼の子。", "一撃が重いので、防御を忘れずに。"},
    {25, "天井からぶら下がる大グモ。", "その攻撃には毒があるので要注意。"},
    {26, "闇に染まったオンミョウダマ。", "お札の色が少し黒ずんでいる。"},
    {27, "一つ目の風の化身。", "じっと見つめられると落ち着かない。"},
    {28, "桃を食べて気が大きくなったオルモ。", ONE_LINE},
    {29, "赤いオルモ。ほんの少し力が強い。", ONE_LINE},
    {30, "緑のオルモ。ほんの少し守りが固い。", ONE_LINE},
    {31, "青いオルモ。ほんの少し弾が強い。", ONE_LINE},
    {32, "小さなオルモ。", "小さくても数がそろうと手ごわい。"},
    {33, "桃を食べすぎて巨大化したオルモ。", "食べすぎはよくないという生きた見本。"},
    {34, "道場の門下生。いちばんの下っ端。", "毎朝の雑巾がけを欠かさない努力家。"},
    {35, "道場の師範代。", "門下生の面倒見がよいと評判。"},
    {36, "道場の主。", "その拳は岩をも砕くという。"},
    {37, "真の力を解き放った道場の主。", "これに勝てたなら、もう立派な一人前だ！"},
    {38, "亡霊たちの親玉。", "ぶつかるたびに自爆するが、すぐ仲間を呼ぶ。"},
    {39, "修行を積んだ妖精。", "いたずらの腕も一段と上がっている。"},
    {40, "花畑に住む妖精。", "花を踏み荒らすと、ものすごく怒る。"},
    {41, "まだ咲ききらない若い妖精。", "将来が楽しみ……いや、やっぱり怖い。"},
    {42, "鋼の鎧をまとった妖精。", "重くて飛ぶのが大変そう。"},
    {43, "全身が鋼でできた玉。とにかく固い。", ONE_LINE},
    {44, "風に乗って切りつけてくるイタチ。", ONE_LINE},
    {45, "実りの季節を守る姉妹の妹。", "腕前は姉譲り、体力は姉の倍ほど。"},
    {46, "実りの季節を守る姉妹の姉。", "守りの固さは妹以上。"},
    {47, "スズランの咲く野に住む人形。", "花のように可憐で、花の毒のように危うい。"},
    {48, "ルピネといつも一緒の相棒の人形。", ONE_LINE},
};

// Searches by kind and returns nullptr when there is no comment, as for 22 or anything above 48;
// callers must test for it.
const EnemyComment* FindComment(int kind) {
    for (const EnemyComment& c : ENEMY_COMMENTS)
        if (c.kind == kind) return &c;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Reading the enemy list
// ---------------------------------------------------------------------------
// The kind the encyclopedia shows without a picture.
constexpr int KIND_WITHOUT_PICTURE = 22;

// A row of the list as the file holds it, with the line it starts on.
struct RawEnemyRow {
    // Token 0 is the name, still in the file's Shift-JIS bytes, and token n is column n of the
    // numbers.
    std::vector<std::string> tokens;
    int line = 0;
};

struct RawEnemyList {
    bool opened = false;
    std::vector<RawEnemyRow> rows;   // complete rows from kind 0 on
    int endLine = 0;                 // where the file ended, when it ended short
};

// Reads the header and at most `rowCount` complete rows; nothing past them.
RawEnemyList ParseEnemyList(const char* path, int rowCount) {
    RawEnemyList list;
    TokenReader reader(path);
    list.opened = reader.Opened();
    if (!list.opened) return list;
    // A file that ends inside its header still counts as opened, but with no rows, so the caller
    // reports a short list and not an unopened file.
    if (!reader.Skip(ENEMY_LIST_HEADER_TOKENS)) {
        // The line is raised to at least 1, so the warning names a real line even when nothing was
        // read.
        list.endLine = std::max(1, reader.Line());
        return list;
    }
    while (static_cast<int>(list.rows.size()) < rowCount) {
        RawEnemyRow row;
        std::string first;
        // Failing here means the file ended between two rows; the rows already gathered stay
        // valid.
        if (!reader.Next(first)) {
            list.endLine = std::max(1, reader.Line());
            break;
        }
        // Noted right after the first token, since reading the rest of the record may move the
        // reader to a later line.
        row.line = reader.Line();
        std::vector<std::string> rest;
        // A row that starts but cannot be completed is dropped whole, and the line reported is the
        // one it began on. Rows therefore stay complete and their index equals the kind.
        if (!reader.NextRecord(ENEMY_LIST_ROW_TOKENS - 1, rest)) {
            list.endLine = row.line;
            break;
        }
        row.tokens.push_back(std::move(first));
        row.tokens.insert(row.tokens.end(), rest.begin(), rest.end());
        list.rows.push_back(std::move(row));
    }
    return list;
}

// Whether the token starts with a number as the conversions read it
// (leading white space, a sign, then a digit or a point and a digit).
bool StartsWithNumber(const std::string& token) {
    // Accepts " -.5" and "12abc", refuses "-", "." and "abc": what follows the first digit is not
    // looked at.
    size_t i = 0;
    while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i]))) ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (i < token.size() && token[i] == '.') ++i;
    // The cast matters because isdigit and isspace are undefined for negative values, which
    // Shift-JIS bytes become where char is signed.
    return i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]));
}

// The checks of one row, each failure a warning naming the file and line.
class RowReader {
public:
    // Keeps a reference to the row and the path pointer without copying, so both must outlive the
    // reader. The kind is used in the warnings alone.
    RowReader(const char* path, const RawEnemyRow& row, int kind) : path_(path), row_(row), kind_(kind) {}

    std::string Name() const {
        // The name is converted first and measured afterwards, because the limit counts Shift-JIS
        // bytes and not the bytes of the UTF-8 string.
        std::string name = SjisToUtf8(row_.tokens[0]);
        if (SjisLength(name) > ENEMY_NAME_MAX_SJIS_BYTES) {
            Warn("name longer than " + std::to_string(ENEMY_NAME_MAX_SJIS_BYTES) + " bytes; cut");
            name = SjisPrefix(name, ENEMY_NAME_MAX_SJIS_BYTES);
        }
        return name;
    }
    // Reads one column and holds it within low..high, warning when it had to move the value. A
    // defence of 40000 becomes 32767, so the casts to narrower types in RecordOfRow lose nothing.
    int Integer(int column, const char* what, int low, int high) const {
        const std::string& token = Token(column, what);
        const int value = TokenToInt(token);
        if (value < low || value > high) {
            Warn(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + ".." +
                 std::to_string(high) + "; held at the nearest end");
            return std::clamp(value, low, high);
        }
        return value;
    }
    double Real(int column, const char* what, double low, double high) const {
        const double value = TokenToReal(Token(column, what));
        // This test has to come before the range check: NaN compares false with both ends and
        // would slip through. An infinity also becomes 0 here and is not held at the nearest end.
        if (!std::isfinite(value)) {
            Warn(std::string(what) + " is not a finite number; read as 0");
            return 0;
        }
        if (value < low || value > high) {
            Warn(std::string(what) + " outside its range; held at the nearest end");
            return std::clamp(value, low, high);
        }
        return value;
    }

private:
    // A token that is no number causes a warning but is still returned, and the caller converts it
    // as usual.
    const std::string& Token(int column, const char* what) const {
        const std::string& token = row_.tokens[static_cast<size_t>(column)];
        if (!StartsWithNumber(token))
            Warn(std::string(what) + " \"" + SjisToUtf8(token) + "\" is not a number; read as 0");
        return token;
    }
    void Warn(const std::string& what) const {
        WarnBadEntry(path_, row_.line, "enemy kind " + std::to_string(kind_) + ": " + what);
    }

    const char* path_;
    const RawEnemyRow& row_;
    int kind_;
};

// Turns one raw row into a record, column by column in file order. Bad values are warned about and
// replaced, so a single faulty field does not cost the rest of the row. The kind and the alive
// flag are left to the caller.
EnemySlot RecordOfRow(const char* path, const RawEnemyRow& row, int kind) {
    const RowReader read(path, row, kind);
    EnemySlot e;
    e.name = read.Name();
    e.level = static_cast<int16_t>(read.Integer(1, "level", INT16_MIN, INT16_MAX));
    // The list holds one HP figure; it serves as both the maximum and the current value.
    e.maxHp = e.hp = static_cast<int16_t>(read.Integer(2, "maximum HP", INT16_MIN, INT16_MAX));
    e.melee = read.Integer(3, "melee attack", INT16_MIN, INT16_MAX);
    // Held within what a whole number of the panel can show.
    e.bShotPower = read.Real(4, "B-shot power", INT16_MIN, INT16_MAX);
    e.bShotHits = static_cast<uint8_t>(read.Integer(5, "B-shot hits", 0, UINT8_MAX));
    e.cShotPower = read.Real(6, "C-shot power", INT16_MIN, INT16_MAX);
    e.cShotHits = static_cast<uint8_t>(read.Integer(7, "C-shot hits", 0, UINT8_MAX));
    e.defence = e.baseDefence = static_cast<int16_t>(read.Integer(8, "defence", INT16_MIN, INT16_MAX));
    e.altitude = static_cast<Altitude>(read.Integer(9, "altitude class", 0, UINT8_MAX));
    return e;
}

// Returns 0 for an entry without a picture, either the one kind set apart or a kind with an empty
// picture key. Otherwise it loads the file whose name is the key followed by "1.png".
int LoadEntryPicture(int kind) {
    if (kind == KIND_WITHOUT_PICTURE) return 0;
    const std::string key = EnemyPictureKey(kind);
    if (key.empty()) return 0;
    SetColorKey(KEY_R, KEY_G, KEY_B);
    return LoadGraphic(key + "1.png");
}

// ---------------------------------------------------------------------------
// The page's layout
// ---------------------------------------------------------------------------
constexpr int LIST_NUMBER_X = 40, LIST_NAME_X = 100, LIST_Y = 80, LIST_PITCH = 25;
constexpr int LIST_CURSOR_X = 10, LIST_CURSOR_Y = 74;
const char* const UNKNOWN_NAME = "？？？？";

constexpr int PANEL_X = 240, PANEL_Y = 80;
constexpr double PANEL_WIDTH_SHARE = 0.9;
constexpr int PICTURE_CENTRE_X = 520, PICTURE_CENTRE_Y = 220;
// The two kinds too big for the panel at their own size.
constexpr int HALF_SIZE_KINDS[] = {12, 13};
constexpr double HALF_SIZE = 0.5;

constexpr int COMMENT_BOX_X = 20, COMMENT_BOX_Y = 385;
constexpr int COMMENT_LINE_X = 40, COMMENT_LINE1_Y = 398, COMMENT_LINE2_Y = 428;

Color PageInk() { return MakeColor(32, 32, 32); }
Color PanelInk() { return MakeColor(48, 48, 48); }

}  // namespace

// The range test comes first and guards the array access, so any int may be passed.
bool IsEnemyKindKnown(int kind) {
    return kind >= 0 && kind < KNOWN_ENEMY_KIND_SLOTS && gKnownEnemyKinds[kind] != 0;
}

int HighestKnownEnemyKind() {
    // Searches downwards and stops before 0, so the result is 0 both when only kind 0 is known and
    // when none is. The list therefore has at least one row. With kinds 0, 3 and 7 known it
    // returns 7, and the unknown ones between are listed without their names.
    for (int kind = KNOWN_ENEMY_KIND_SLOTS - 1; kind > 0; --kind)
        if (gKnownEnemyKinds[kind]) return kind;
    return 0;
}

// Both lines are overwritten in every case; a kind without a comment clears them, so text from the
// kind shown before cannot linger.
void WriteEnemyComment(std::string (&lines)[2], int kind) {
    const EnemyComment* c = FindComment(kind);
    lines[0] = c ? SjisPrefix(c->line1, ENEMY_COMMENT_MAX_BYTES) : "";
    lines[1] = c ? SjisPrefix(c->line2, ENEMY_COMMENT_MAX_BYTES) : "";
}

std::vector<EncyclopediaEntry> ReadEncyclopediaEntries(const char* path, int last, bool loadPictures) {
    // `last` is included, hence the + 1; a `last` of -1 or less gives an empty list.
    const int count = std::max(0, last + 1);
    const RawEnemyList list = ParseEnemyList(path, count);
    if (!list.opened)
        std::fprintf(stderr, "warning: %s cannot be opened; the encyclopedia shows no enemy values\n", path);
    else if (static_cast<int>(list.rows.size()) < count)
        WarnBadEntry(path, list.endLine,
                     "the list ends before the row of enemy kind " + std::to_string(list.rows.size()) +
                         "; the kinds from there to " + std::to_string(last) + " show no values");
    // The result has `count` entries however short the file is. Kinds without a row keep their
    // default values, so an entry's index still equals its kind.
    std::vector<EncyclopediaEntry> entries(static_cast<size_t>(count));
    for (int kind = 0; kind < count; ++kind) {
        EncyclopediaEntry& entry = entries[static_cast<size_t>(kind)];
        if (kind < static_cast<int>(list.rows.size()))
            entry.record = RecordOfRow(path, list.rows[static_cast<size_t>(kind)], kind);
        // Set after the record is assigned from the row, since that assignment replaces the whole
        // record; entries without a row get them too.
        entry.record.kind = static_cast<int16_t>(kind);
        entry.record.alive = 1;
        if (loadPictures) entry.picture = LoadEntryPicture(kind);
    }
    return entries;
}

// ---------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------
void Encyclopedia::Open(const char* path) {
    // Fixed for the whole visit: it sets both how many entries are read and where the cursor
    // wraps.
    last = HighestKnownEnemyKind();
    entries = ReadEncyclopediaEntries(path, last, true);
    cursor = top = 0;
}

void Encyclopedia::Close() {
    // The pictures loaded by Open are released here. Clearing the entries afterwards keeps a
    // second Close from releasing the same handles again.
    for (EncyclopediaEntry& entry : entries) ReleaseHandle(entry.picture);
    entries.clear();
}

void Encyclopedia::CursorUp() {
    --cursor;
    // Scrolls up by one when the cursor leaves the window at the top; max keeps top at 0 when the
    // cursor has just gone to -1.
    if (cursor < top) top = std::max(0, top - 1);
    if (cursor < 0) {
        cursor = last;
        // Wrapping to the end puts the last entry in the bottom row. If 10 rows were visible and
        // last were 20, top would be 11 and the window would show 11 to 20. A list that fits the
        // window keeps top at 0.
        top = last > ENCYCLOPEDIA_VISIBLE_ROWS - 2 ? last - (ENCYCLOPEDIA_VISIBLE_ROWS - 1) : 0;
    }
}

void Encyclopedia::CursorDown() {
    ++cursor;
    // Scrolls by one when the cursor passes the bottom row: if 10 rows were visible, going from 9
    // to 10 would move top from 0 to 1.
    if (cursor >= top + ENCYCLOPEDIA_VISIBLE_ROWS) ++top;
    // Checked last, so that wrapping to the start also undoes a scroll made by the line before.
    if (cursor > last) cursor = top = 0;
}

std::vector<MenuText> Encyclopedia::RowTexts() const {
    // A list shorter than the window gives just its own rows.
    const int rows = std::min(last + 1, ENCYCLOPEDIA_VISIBLE_ROWS);
    std::vector<MenuText> texts;
    for (int k = 0; k < rows; ++k) {
        const int kind = top + k;
        const int y = LIST_Y + LIST_PITCH * k;
        // Kinds count from 0 but are numbered from 1 for the player. An unknown kind still shows
        // its number.
        texts.push_back({LIST_NUMBER_X, y, "No." + std::to_string(kind + 1)});
        // The size test protects the index below, for example after Close has emptied the entries.
        const bool named = IsEnemyKindKnown(kind) && kind < static_cast<int>(entries.size());
        texts.push_back({LIST_NAME_X, y, named ? entries[static_cast<size_t>(kind)].record.name : UNKNOWN_NAME});
    }
    return texts;
}

// Gives the entry under the cursor, or nullptr when its kind is not yet known. The pointer leads
// into `entries`, so it must not be kept past the next Open or Close.
const EncyclopediaEntry* Encyclopedia::Shown() const {
    if (!IsEnemyKindKnown(cursor) || cursor >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(cursor)];
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
std::vector<MenuText> EnemyPanelTexts(const EnemySlot& e) {
    // The power is cut to a whole number, not rounded: 2.9 with 3 hits reads "2×3Hit". The cast is
    // defined because the reader has held the power within 16-bit limits.
    const auto hits = [](double power, int count) {
        return std::to_string(static_cast<int>(power)) + "×" + std::to_string(count) + "Hit";
    };
    return {
        {260, 100, "レベル　" + std::to_string(e.level)},
        {260, 140, "最大HP　" + std::to_string(e.maxHp)},
        {260, 180, "攻撃力"},
        {300, 220, "打撃　 " + std::to_string(e.melee)},
        {300, 260, "B射撃　" + hits(e.bShotPower, e.bShotHits)},
        {300, 300, "C射撃　" + hits(e.cShotPower, e.cShotHits)},
        {260, 340, "防御力　" + std::to_string(e.defence)},
    };
}

void DrawEnemyPanel(const MenuResources& r, const EncyclopediaEntry& entry) {
    int w = 0, h = 0;
    GetImageSize(r.panelWindow, &w, &h);
    // Only the width is narrowed: a window picture 400 wide runs from x = 240 to 240 + 360 = 600,
    // at its full height.
    DrawImageStretched(PANEL_X, PANEL_Y, PANEL_X + static_cast<int>(PANEL_WIDTH_SHARE * w), PANEL_Y + h,
                       r.panelWindow, 1);
    for (const MenuText& t : EnemyPanelTexts(entry.record))
        DrawTextWithFont(t.x, t.y, t.text.c_str(), PanelInk(), gView.talkFont);
    const int kind = entry.record.kind;
    const bool half =
        std::find(std::begin(HALF_SIZE_KINDS), std::end(HALF_SIZE_KINDS), kind) != std::end(HALF_SIZE_KINDS);
    // Drawn after the window and texts, so the enemy's picture lies on top of them where they
    // overlap.
    DrawImageRotated(PICTURE_CENTRE_X, PICTURE_CENTRE_Y, half ? HALF_SIZE : 1.0, 0.0, entry.picture, 1, 0);
}

// Cuts both lines to the comment limit itself, so a caller may pass longer text. The box goes
// first, as the words are drawn over it.
void DrawCommentBox(const MenuResources& r, const std::string& line1, const std::string& line2) {
    DrawImage(COMMENT_BOX_X, COMMENT_BOX_Y, r.textWindow, 1);
    DrawTextWithFont(COMMENT_LINE_X, COMMENT_LINE1_Y, SjisPrefix(line1, ENEMY_COMMENT_MAX_BYTES).c_str(), PageInk(),
                     r.explainFont);
    DrawTextWithFont(COMMENT_LINE_X, COMMENT_LINE2_Y, SjisPrefix(line2, ENEMY_COMMENT_MAX_BYTES).c_str(), PageInk(),
                     r.explainFont);
}

void RunEncyclopedia(PauseMenuState& configState) {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    Encyclopedia list;
    // The file is read and the pictures loaded once, before the loop; the frames then work from
    // this copy.
    list.Open(ENEMY_LIST_PATH);
    const MenuResources& r = gMenuResources;
    std::string comment[2];
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            // Back to the config page, without a sound.
            configState = PAUSE_MENU_STATE_PAGE;
            return LoopStep::Exit;
        }
        // Up and down are tested separately, and both come before the drawing, so the frame
        // already shows the cursor's new place.
        if (in.pressed & PAD_UP) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            list.CursorUp();
        }
        if (in.pressed & PAD_DOWN) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            list.CursorDown();
        }
        r.DrawTabBar(TAB_CONFIG);
        // For an unknown kind there is neither panel nor comment box, just the list and the
        // cursor.
        if (const EncyclopediaEntry* shown = list.Shown()) {
            DrawEnemyPanel(r, *shown);
            WriteEnemyComment(comment, list.cursor);
            DrawCommentBox(r, comment[0], comment[1]);
        }
        // The cursor is placed by its row in the window, not by kind: entry 13 with top 11 gives y
        // = 74 + 25 * 2 = 124.
        r.DrawMenuCursor(LIST_CURSOR_X, LIST_CURSOR_Y + LIST_PITCH * (list.cursor - list.top));
        for (const MenuText& t : list.RowTexts())
            DrawTextWithFont(t.x, t.y, t.text.c_str(), PageInk(), r.pageFont);
        return LoopStep::Next;
    });
    // Stands after the loop and not in the B branch, so the pictures are released whichever way
    // the loop ends.
    list.Close();
}
