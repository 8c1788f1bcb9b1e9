/*
 * Shares text from a desktop by opening a mail or web address and leaving the same text in a file.
 * shareGeneric builds a mail address and compose one for a social network; both first write the
 * file and then pass the address to open, which checks it before it reaches the configured opener.
 * The free functions build the addresses, with the caller's text percent-encoded, and turn simple
 * HTML into plain text.
 */
#include "platform/share.h"

#include <fstream>

#include "base/trace.h"
#include "platform/device.h"
#include "platform/store.h"
#include "platform_services_settings.h"

namespace lumora {

std::string facebookAppIdFromBuild() { return LUMORA_SETTING_FACEBOOK_APP_ID; }

// The comparison is exact, so "on" or "true" in lower case counts as off.
bool desktopShareFromBuild() {
    const std::string v = LUMORA_SETTING_DESKTOP_SHARE;
    return v == "ON" || v == "1" || v == "TRUE" || v == "YES";
}

// Works byte by byte, so UTF-8 text comes out as one escape for each byte: "é" becomes %C3%A9, and
// a space %20.
std::string urlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type keeps c >> 4 within 0..15 for bytes above 127; a signed char could give a
    // negative index.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Drops tags, turns line breaks into newlines and decodes five entities in a single pass. Decoded
// text is not looked at again: "&amp;lt;" becomes "&lt;", not "<".
std::string htmlToText(std::string_view html) {
    auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    std::string out;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) break;  // a cut-off tag shows nothing
            std::string_view tag = html.substr(i + 1, end - i - 1);
            const bool closing = !tag.empty() && tag[0] == '/';
            // The prefix test also accepts "br/" and "br /".
            const bool br = tag.substr(0, 2) == "br" || tag.substr(0, 2) == "BR";
            // An opening tag between two words becomes a space, so "Hello<b>World" reads "Hello
            // World". A closing tag adds none: "a</b>c" gives "ac".
            const bool nextIsWord = end + 1 < html.size() && !isSpace(html[end + 1]) && html[end + 1] != '<';
            if (br) out += '\n';
            else if (!closing && !out.empty() && !isSpace(out.back()) && nextIsWord) out += ' ';
            i = end + 1;
        } else if (c == '&') {
            static constexpr std::pair<std::string_view, char> entities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
            bool decoded = false;
            for (const auto& [name, ch] : entities)
                if (html.substr(i, name.size()) == name) {
                    out += ch;
                    i += name.size();
                    decoded = true;
                    break;
                }
            // An ampersand that starts no known entity is kept as text.
            if (!decoded) {
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string twitterShareAddress(const std::string& message, const std::string& link) {
    std::string a = "https://twitter.com/intent/tweet?text=" + urlEncode(message);
    if (!link.empty()) a += "&url=" + urlEncode(link);
    return a;
}

std::string weiboShareAddress(const std::string& message, const std::string& link) {
    return "https://service.weibo.com/share/share.php?url=" + urlEncode(link) + "&title=" + urlEncode(message);
}

// Carries just the link; compose puts the message into the share text file.
std::string facebookShareAddress(const std::string& link) {
    return "https://www.facebook.com/sharer/sharer.php?u=" + urlEncode(link);
}

// Names no recipient, which leaves that to the user's mail program. Newlines in the body travel as
// %0A.
std::string mailShareAddress(const std::string& subject, const std::string& body) {
    return "mailto:?subject=" + urlEncode(subject) + "&body=" + urlEncode(body);
}

DesktopShare::DesktopShare(DesktopShareOptions options) : options_(std::move(options)) {
    // A caller can supply its own opener; otherwise openUrl is used.
    if (!options_.open) options_.open = [](const std::string& a) { return openUrl(a); };
}

// Empty when no folder is set, which turns the file off. A separator is added only where the
// folder lacks one, and a backslash counts too.
std::string DesktopShare::shareTextPath() const {
    if (options_.folder.empty()) return {};
    const char last = options_.folder.back();
    return options_.folder + (last == '/' || last == '\\' ? "" : "/") + FILE_NAME;
}

bool DesktopShare::writeShareText(const std::string& title, const std::string& text, const std::string& link,
                                  const std::string& picture) const {
    const std::string path = shareTextPath();
    if (path.empty()) return false;
    // Binary mode keeps "\n" as it is on Windows; truncation replaces the text of the previous
    // share.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (title.size()) out << title << "\n\n";
    out << text << "\n";
    if (link.size()) out << link << "\n";
    if (picture.size()) out << "\npicture: " << picture << "\n";
    // Buffered text may fail only when it is written out, so flush before testing. A file that
    // could not be opened shows up in the same test.
    out.flush();
    if (!out) {
        trace("share text not written");
        return false;
    }
    return true;
}

bool DesktopShare::open(const std::string& address) const {
    // Built from fixed addresses and encoded text; checked all the same.
    if (!isOpenableAddress(address)) {
        trace("share address refused");
        return false;
    }
    return options_.open(address);
}

void DesktopShare::shareGeneric(const GenericShare& share) {
    if (!isSupported()) return;
    const std::string text = share.html ? htmlToText(share.message) : share.message;
    // The result is not used: the mail opens even if the file could not be written.
    writeShareText(share.title, text, {}, share.picture);
    open(mailShareAddress(share.title, text));
}

bool DesktopShare::isNetworkAvailable(ShareNetwork network) const {
    if (!isSupported()) return false;
    switch (network) {
        case ShareNetwork::Facebook:
        case ShareNetwork::Twitter: return true;
        case ShareNetwork::SinaWeibo: return options_.sinaWeibo;
    }
    // Reached for a value outside the enumeration.
    return false;
}

// Does nothing for a network that is not available. The picture goes into the file alone, as none
// of the addresses has a place for it.
void DesktopShare::compose(ShareNetwork network, const std::string& message, const std::string& picture,
                           const std::string& link) {
    if (!isNetworkAvailable(network)) return;
    writeShareText({}, message, link, picture);
    switch (network) {
        case ShareNetwork::Facebook: open(facebookShareAddress(link)); break;
        case ShareNetwork::Twitter: open(twitterShareAddress(message, link)); break;
        case ShareNetwork::SinaWeibo: open(weiboShareAddress(message, link)); break;
    }
}

}  // namespace lumora
