// Face names to font files, chosen by hand instead of through fontconfig:
// fontconfig maps every one of these names to whatever gothic it finds first,
// which is often a monospaced face that makes the talk font too wide.
//
// The text windows uncover a line 18 px per character at size 20 (42 px at
// size 40) while they reveal it, so a full-width character must be no wider
// than that in the character cell the game asks for, bold included.  Fonts
// whose line height is a bare em (IPA, Motoya, VL, BIZ UD) get a 20 px em in
// a 20 px cell and draw 20 px kanji, which leaves the end of a finished line
// covered; the files below have taller line metrics and keep full-width
// characters at about 0.7 of the cell.
//
// MigMix 1P is M+ 1P's kana and Latin with IPA's kanji: proportional like
// MS P Gothic and complete over JIS levels 1 and 2, half-width katakana and
// the JIS symbols.  It also stands in for the mincho (no Part draws with it,
// and no packaged mincho of reasonable size passes the width rule with full
// coverage) and for the rounded gothic (Motoya L Maruberi, the only packaged
// rounded face, fails the width rule).  The heavy gothic is MigMix 1P Bold
// emboldened once more: M+ 1 Black is heavier but lacks the full-width
// symbols (＋ ％ ～ ★ → ...).  Reggae One is a heavy pop display face; it
// lacks only 牙 and ∥ of JIS level 1 and the symbols.
#include "platform/font_faces.h"

#include <string>

namespace plat {
namespace {

constexpr const char* kGothic = "/usr/share/fonts/truetype/migmix/migmix-1p-regular.ttf";
constexpr const char* kGothicBold = "/usr/share/fonts/truetype/migmix/migmix-1p-bold.ttf";
constexpr const char* kPop = "/usr/share/fonts/truetype/reggae/ReggaeOne-Regular.ttf";

// The first entry is the fallback for names not listed.
const FontFace kFaces[] = {
    {"ＭＳ Ｐゴシック", kGothic, kGothicBold, false, false},
    {"ＭＳ Ｐ明朝", kGothic, kGothicBold, false, false},
    {"HGP創英角ﾎﾟｯﾌﾟ体", kPop, nullptr, true, false},
    {"HGSｺﾞｼｯｸE", kGothicBold, nullptr, false, true},
    {"HG丸ｺﾞｼｯｸM-PRO", kGothic, kGothicBold, false, false},
};

std::string gFontFolder;

}  // namespace

const FontFace& FaceNamed(std::string_view name) {
    for (const FontFace& face : kFaces)
        if (name == face.name) return face;
    return kFaces[0];
}

std::string FontFilePath(const char* file) {
    std::string path = file;
    if (gFontFolder.empty()) return path;
    const size_t slash = path.rfind('/');
    return gFontFolder + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

void SetFontFolder(const std::string& folder) { gFontFolder = folder; }

}  // namespace plat
