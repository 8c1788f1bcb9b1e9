// The store and the desktop share: which addresses may be opened, the
// encoding of text put into share addresses, the HTML message as plain text,
// and the desktop share's files and pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/share.h"
#include "platform/store.h"

namespace lumora {
namespace {

// Undoes percent-encoding for the round-trip checks: "%20" becomes one space, and bytes outside a
// triple are copied as they stand.
std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A triple is decoded only when two more characters follow the percent sign, so a trailing
        // "%2" stays literal. The two characters must begin with a hex digit, because std::stoi
        // throws otherwise.
        if (s[i] == '%' && i + 2 < s.size() + 0 && i + 2 <= s.size() - 1 + 1) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The value of one query parameter (still encoded); "" when absent.
std::string param(const std::string& address, const std::string& name) {
    const std::size_t q = address.find('?');
    if (q == std::string::npos) return {};
    // Splitting starts after the question mark and cuts at each raw ampersand, so an unencoded one
    // inside a value would shorten what the caller gets. The equals sign is part of the
    // comparison, which keeps "u" from matching "url=...". The first match wins.
    std::stringstream parts(address.substr(q + 1));
    std::string part;
    while (std::getline(parts, part, '&'))
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
    return {};
}

// Counts raw ampersands after the question mark plus one, so "?a=b&c=d" gives 2 and a bare "?"
// gives 1. An ampersand that slipped out of a value unencoded shows up as an extra parameter.
int countParams(const std::string& address) {
    const std::size_t q = address.find('?');
    if (q == std::string::npos) return 0;
    int n = 1;
    for (std::size_t i = q; i < address.size(); ++i) n += address[i] == '&';
    return n;
}

TEST(Store, OnlyWebMailAndStoreAddressesOfUrlCharactersOpen) {
    for (const char* ok : {"https://lumora.example/", "http://lumora.example/a?b=c&d=%20e#f",
                           "market://details?id=game.lumora", "itms-apps://itunes.apple.com/app/id100000001",
                           "itms-appss://apps.apple.com/app/id1", "mailto:?subject=a%20b"})
        EXPECT_TRUE(isOpenableAddress(ok)) << ok;
    // The cases cover a scheme with nothing after it, schemes outside the accepted set, plain
    // paths, text starting with a dash or a space, and web addresses holding a space, quote,
    // control character, bracket or non-ASCII byte.
    for (const char* bad : {"", "https:", "javascript:alert(1)", "file:///etc/passwd", "/usr/bin/xterm",
                            "--help", "-https://x", " https://x", "https://x y", "https://x\"y", "https://x'y\n",
                            "https://x<script>", "https://x\\y", "https://x`id`", "https://x|y", "https://x{y}",
                            "ftp://x", "https://x\xc3\xa9"})
        EXPECT_FALSE(isOpenableAddress(bad)) << bad;
}

TEST(Store, SystemStoreHandsOnlyCheckedAddressesToTheOpener) {
    std::vector<std::string> opened;
    bool works = true;
    // The lambda captures by reference, so changing works later alters the answer of this same
    // store.
    SystemStore store([&](const std::string& a) {
        opened.push_back(a);
        return works;
    });
    EXPECT_TRUE(store.openPage("market://details?id=game.lumora"));
    EXPECT_FALSE(store.openPage(""));
    EXPECT_FALSE(store.openPage("file:///etc/passwd"));
    EXPECT_FALSE(store.openPage("https://x\" --new-window"));
    // From here the opener reports failure, and openPage must pass that result on although the
    // address itself is acceptable.
    works = false;
    EXPECT_FALSE(store.openPage("https://lumora.example/"));
    // The failed open is still in the list because the opener was called; the three refused
    // addresses are absent because the check comes before the call.
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=game.lumora", "https://lumora.example/"}));
}

TEST(Share, UrlEncodingLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(urlEncode("Aa0-._~"), "Aa0-._~");
    EXPECT_EQ(urlEncode("a b&c=d#e?f/g+h%"), "a%20b%26c%3Dd%23e%3Ff%2Fg%2Bh%25");
    // Encoding works on UTF-8 bytes, not characters: two bytes and three bytes give five triples.
    EXPECT_EQ(urlEncode("\xc3\xbc\xe5\x88\x86"), "%C3%BC%E5%88%86");  // ü 分
    // The explicit length 4 keeps the zero byte, where a plain literal would end the string after
    // the newline.
    EXPECT_EQ(urlEncode(std::string("\n\0\"'", 4)), "%0A%00%22%27");
    EXPECT_EQ(urlEncode(""), "");
    const std::string any = "x&url=https://evil.example/?a=1#frag \"quoted\" <tag> 'single' \\ ` |";
    EXPECT_EQ(percentDecode(urlEncode(any)), any);
}

TEST(Share, HtmlMessageAsPlainText) {
    // The second link directly follows "best!", and a space is expected between them; the first
    // link already has one before it, which must not be doubled.
    EXPECT_EQ(htmlToText("Check out <a href=\"https://l.example/\">Lumora</a> - the best!<a "
                         "href=\"https://l.example/\">Download at https://l.example/</a>"),
              "Check out Lumora - the best! Download at https://l.example/");
    // A line break tag becomes a newline and the listed entities are decoded, while &nbsp; is
    // expected to stay as written.
    EXPECT_EQ(htmlToText("a<br>b &amp; c &lt;d&gt; &quot;e&quot; &#39;f&#39; &nbsp;"), "a\nb & c <d> \"e\" 'f' &nbsp;");
    // A tag that never closes swallows the rest of the text, but what came before it is kept.
    EXPECT_EQ(htmlToText("cut <a href="), "cut ");
    EXPECT_EQ(htmlToText("快来试试 <a href=\"x\">Lumora</a>！"), "快来试试 Lumora！");
}

TEST(Share, TextCannotChangeWhatAShareAddressDoes) {
    // Left raw, the ampersand would start a second url parameter and the hash would turn the
    // remainder into a fragment.
    const std::string message = "Hi&url=https://evil.example/#x y\"z";
    const std::string link = "https://lumora.example/?a=b&c=d";
    const std::string tw = twitterShareAddress(message, link);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(tw.rfind("https://twitter.com/intent/tweet?", 0), 0u);
    EXPECT_EQ(countParams(tw), 2);
    EXPECT_EQ(percentDecode(param(tw, "text")), message);
    EXPECT_EQ(percentDecode(param(tw, "url")), link);
    EXPECT_EQ(tw.find('#'), std::string::npos);
    EXPECT_TRUE(isOpenableAddress(tw));

    const std::string wb = weiboShareAddress(message, link);
    EXPECT_EQ(wb.rfind("https://service.weibo.com/share/share.php?", 0), 0u);
    EXPECT_EQ(countParams(wb), 2);
    EXPECT_EQ(percentDecode(param(wb, "title")), message);
    EXPECT_TRUE(isOpenableAddress(wb));

    const std::string fb = facebookShareAddress(link);
    // The link has its own "&c=d"; if that ampersand were left raw, the count would be 2.
    EXPECT_EQ(countParams(fb), 1);
    EXPECT_EQ(percentDecode(param(fb, "u")), link);

    // The newline and ampersand in the body must be encoded, both to survive decoding and for the
    // address to pass isOpenableAddress.
    const std::string mail = mailShareAddress("New game!", "line 1\nline 2 & more");
    EXPECT_EQ(mail.rfind("mailto:?", 0), 0u);
    EXPECT_EQ(countParams(mail), 2);
    EXPECT_EQ(percentDecode(param(mail, "body")), "line 1\nline 2 & more");
    EXPECT_TRUE(isOpenableAddress(mail));
}

// Gives each test its own folder and an opener that records addresses instead of launching
// anything, so tests can compare both the written file and the opened pages.
class DesktopShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("lumora_share_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed is 0 unless tests are shuffled, so the same path can come back in a later run;
        // files left by an interrupted run must go first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    DesktopShareOptions options(bool weibo = false) {
        DesktopShareOptions o;
        o.folder = folder.string();
        // The callback holds this fixture's pointer, so a share built from these options must not
        // outlive the test. It always reports success.
        o.open = [this](const std::string& a) {
            opened.push_back(a);
            return true;
        };
        o.sinaWeibo = weibo;
        return o;
    }
    // Returns an empty string when the file does not exist, so a check that some text is absent
    // proves something only beside one that other text is present.
    std::string shareText() const {
        std::ifstream in(folder / DesktopShare::FILE_NAME);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder;
    std::vector<std::string> opened;
};

TEST_F(DesktopShareTest, GenericShareWritesTheTextAndOpensAMail) {
    DesktopShare share(options());
    ASSERT_TRUE(share.isSupported());
    ASSERT_TRUE(share.isGenericShareAvailable());
    GenericShare s;
    s.title = "New light physics puzzle game!";
    s.message = "Check out <a href=\"https://l.example/\">Lumora</a>!";
    // Marks the message as HTML, so the file and the mail body are both expected to hold the
    // htmlToText form.
    s.html = true;
    s.picture = "data/images/share_1.png";
    s.width = 380;
    s.height = 512;
    s.attachmentName = "attach42.png";
    share.shareGeneric(s);
    const std::string text = shareText();
    EXPECT_NE(text.find("New light physics puzzle game!"), std::string::npos);
    EXPECT_NE(text.find("Check out Lumora!"), std::string::npos);
    EXPECT_EQ(text.find("<a"), std::string::npos);
    EXPECT_NE(text.find("picture: data/images/share_1.png"), std::string::npos);
    // Stops the test here if nothing was opened, since the next lines index the list.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(percentDecode(param(opened[0], "subject")), s.title);
    EXPECT_EQ(percentDecode(param(opened[0], "body")), "Check out Lumora!");
}

TEST_F(DesktopShareTest, NetworksOpenTheirWebSharePages) {
    DesktopShare share(options());
    EXPECT_TRUE(share.isNetworkAvailable(ShareNetwork::Twitter));
    EXPECT_FALSE(share.isNetworkAvailable(ShareNetwork::SinaWeibo));
    EXPECT_FALSE(share.isTweetSheetAvailable());
    EXPECT_FALSE(share.supportsFacebook());
    share.compose(ShareNetwork::Twitter, "msg & more", "p.png", "https://l.example/");
    share.compose(ShareNetwork::SinaWeibo, "msg", "p.png", "https://l.example/");  // not offered
    // Only the Twitter call counts: SinaWeibo is off in these options, so composing for it opens
    // nothing.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], twitterShareAddress("msg & more", "https://l.example/"));
    EXPECT_NE(shareText().find("https://l.example/"), std::string::npos);

    // Shares the folder and the opened list with the first object, hence back() below rather than
    // index 0.
    DesktopShare chinese(options(true));
    EXPECT_TRUE(chinese.isNetworkAvailable(ShareNetwork::SinaWeibo));
    chinese.compose(ShareNetwork::SinaWeibo, "msg", "p.png", "https://l.example/");
    EXPECT_EQ(opened.back(), weiboShareAddress("msg", "https://l.example/"));
}

TEST_F(DesktopShareTest, WithoutAFolderThereIsNoSharingAndNothingOpens) {
    DesktopShareOptions o = options();
    // An empty folder name switches sharing off as a whole, even for pages that need no file.
    o.folder.clear();
    DesktopShare share(o);
    EXPECT_FALSE(share.isSupported());
    EXPECT_FALSE(share.isGenericShareAvailable());
    EXPECT_FALSE(share.isNetworkAvailable(ShareNetwork::Twitter));
    share.shareGeneric(GenericShare{"t", "m", false, "p", 1, 1, "a"});
    share.compose(ShareNetwork::Twitter, "m", "p", "l");
    EXPECT_TRUE(opened.empty());
}

TEST_F(DesktopShareTest, AFolderThatCannotBeWrittenStillShares) {
    DesktopShareOptions o = options();
    // Two levels that do not exist, so the text file cannot be created there. The page must open
    // all the same, and the folders must not be made as a side effect.
    o.folder = (folder / "missing" / "deeper").string();
    DesktopShare share(o);
    share.compose(ShareNetwork::Twitter, "m", "p", "https://l.example/");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace lumora
