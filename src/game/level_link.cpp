/*
 * Turns a level's text into a short link and back. Encoding minifies the JSON, packs it against a
 * fixed dictionary, writes the bytes in a URL-friendly base64 and appends a hash of the minified
 * text. Decoding undoes those steps in reverse and gives text back only if the hash matches and
 * the result parses as JSON. Both directions must use the same dictionary, alphabet and hash, or
 * links already handed out stop opening.
 */
#include "game/level_link.h"

#include "game/byte_pack.h"
#include "game/fnv.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace lumora {

namespace {

// What most levels are made of, in the order a minified level writes it:
// packed links refer to it instead of spelling each key out. Links of
// version 2 depend on these exact bytes; a change needs a new version.
constexpr std::string_view DICTIONARY =
    R"~({"angle":,"color":,"diffuse":,"lockedParameterType":,"partClassName":"ColorFilter","radius":,"x")~"
    R"~(:,"y":}{"angle":,"concentration":,"isConcentrator":false,"maxDeltaRotation":,"partClassName":"Di)~"
    R"~(rector","radius":,"rotationLocked":false,"x":,"y":}{"angle":,"color":,"flux":,"partClassName":"E)~"
    R"~(mitter","radius":,"speed":,"spread":,"x":,"y":}{"angle":,"ior":,"lockedParameterMax":,"lockedPar)~"
    R"~(ameterMin":,"lockedParameterType":,"partClassName":"Lens","radius":,"x":,"y":}{"angle":,"backSta)~"
    R"~(te":,"ior":,"lockedParameterMax":,"lockedParameterMin":,"lockedParameterType":,"maxDeltaRotation)~"
    R"~(":,"partClassName":"LensMirror","radius":,"rotationLocked":false,"x":,"y":}{"angle":,"color":,"d)~"
    R"~(iffuse":,"lockedParameterType":,"partClassName":"Luminophore","radius":,"x":,"y":}{"diameterLock)~"
    R"~(ed":false,"force":,"lockedPositionX":,"lockedPositionY":,"maxDiameter":,"minDiameter":,"partClas)~"
    R"~(sName":"Magnet","positionLocked":false,"positionRadius":,"radius":,"x":,"y":}{"angle":,"backStat)~"
    R"~(e":,"maxDeltaRotation":,"partClassName":"Mirror","radius":,"rotationLocked":false,"x":,"y":}{"an)~"
    R"~(gle":,"lockedParameterMax":,"lockedParameterMin":,"lockedParameterType":,"partClassName":"Modera)~"
    R"~(tor","radius":,"speed":,"x":,"y":}{"angle":,"lockedParameterMax":,"lockedParameterMin":,"lockedP)~"
    R"~(arameterType":,"partClassName":"Prism","radius":,"separation":,"spread":,"x":,"y":}{"breakable":)~"
    R"~(false,"color":,"partClassName":"Receiver","radius":,"speedSensitive":false,"targetPhotonsPerFram)~"
    R"~(e":,"transparent":false,"x":,"y":}{"partClassName":"RoundBlackBody","radius":,"x":,"y":}{"angle")~"
    R"~(:,"oneway":false,"partClassName":"SegmentBlackBody","radius":,"x":,"y":}{"angle":,"lockedParamet)~"
    R"~(erMax":,"lockedParameterMin":,"lockedParameterType":,"partClassName":"Stabilisator","radius":,"s)~"
    R"~(peed":,"x":,"y":}{"optics":[,],"screenHeight":768},"lockedParameterType":"UI_Force","UI_IOR","UI)~"
    R"~(_Flux","UI_ColorPicker3","UI_ColorPicker4","UI_Diffuser","UI_EmittingWidth","UI_Separator","UI_O)~"
    R"~(newayBlackBack","UI_BackBlack","UI_Concentrator","UI_Transparent",:true,,:false,,"1.00000","0.50)~"
    R"~(000","0.40000","0.45000","0.10000",16711680,65280,255,16777215,"name":","author":")~";

// A character's index is its 6-bit value, and sextet() holds the same order as arithmetic, so the
// two must change together. The dot is not among them, which leaves it free to separate the body
// from the check.
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::uint64_t fnv(std::string_view s) {
    Fnv1a f;
    f.bytes(s);
    return f.h;
}

// Zero-padded to exactly 16 lower-case digits, the length decode() insists on; the 17th byte of
// the buffer is the terminating null.
std::string hex16(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Gives -1 for a character outside ALPHABET, '=' and '+' included.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Writes no '=' padding. The byte 0x41 gives 010000 and then the left-over 01 filled up to 010000,
// so "A" becomes "QQ".
std::string base64(std::string_view in) {
    std::string out;
    out.reserve((in.size() * 4 + 2) / 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : in) {
        // Old bits shifted off the top do no harm: at most 13 low bits are still waiting to be
        // written.
        acc = (acc << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += ALPHABET[(acc >> bits) & 63];
        }
    }
    if (bits > 0) out += ALPHABET[(acc << (6 - bits)) & 63];
    return out;
}

// Accepts only what base64() can write: "QQ" gives "A", while "QR" leaves a set bit behind and a
// lone "Q" leaves six bits, too few for a byte, so both are refused.
std::optional<std::string> unbase64(std::string_view in) {
    std::string out;
    out.reserve(in.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        const int v = sextet(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    // Left-over bits of a well-formed text are zero padding.
    if (bits >= 6 || (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

// Lets decode() refuse in one statement; `why` may be null, and it is left untouched when decoding
// succeeds.
std::optional<std::string> fail(std::string* why, const char* text) {
    if (why) *why = text;
    return std::nullopt;
}

}  // namespace

std::string LevelLink::encode(std::string_view levelText) {
    std::string text(levelText);
    // Whitespace costs a third of a shipped file; the link carries none.
    try {
        // Text that does not parse is linked as it stands, and decode() later refuses it as
        // holding no level.
        text = nlohmann::json::parse(levelText).dump();
    } catch (const std::exception&) {
    }
    // The hash is of the text after minifying, because that is what decode() has in hand to
    // compare.
    return std::string(PREFIX) + VERSION + base64(packBytes(text, DICTIONARY)) + "." + hex16(fnv(text));
}

// The leading '#' and the prefix are both optional, so a bare code starting at its version
// character works too.
std::optional<std::string> LevelLink::decode(std::string_view link, std::string* why) {
    if (link.size() > MAX_LINK_CHARS) return fail(why, "the link is too long");
    if (!link.empty() && link.front() == '#') link.remove_prefix(1);
    if (link.substr(0, PREFIX.size()) == PREFIX) link.remove_prefix(PREFIX.size());
    if (link.empty() || (link.front() != VERSION && link.front() != PLAIN_VERSION))
        return fail(why, "the link is of another version");
    // The plain version carries its text in base64 without packing, so it skips unpackBytes().
    const bool packed = link.front() == VERSION;
    link.remove_prefix(1);
    const std::size_t dot = link.rfind('.');
    // A missing dot must be tested first, since the subtraction means nothing with npos.
    if (dot == std::string_view::npos || link.size() - dot - 1 != 16) return fail(why, "the link has no check");
    std::optional<std::string> text = unbase64(link.substr(0, dot));
    if (text && packed) text = unpackBytes(*text, MAX_TEXT_BYTES, DICTIONARY);
    if (!text) return fail(why, "the link is damaged");
    if (hex16(fnv(*text)) != link.substr(dot + 1)) return fail(why, "the link is damaged");
    // Checks syntax only; whether the parts make a valid level is left to whoever loads the text.
    if (!nlohmann::json::accept(*text)) return fail(why, "the link holds no level");
    return text;
}

}  // namespace lumora
