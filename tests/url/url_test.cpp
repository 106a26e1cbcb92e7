#include "UrlProperties.h"

#include "support/ProcessTest.h"

#include <core/component/SCOM_Process.h>
#include <core/component/Utf8.h>
#include <core/files/SchemeBase.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

using core::SchemeBaseUrlParser;
using core::URL;

namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> cases_of(const std::string& kind) {
    std::vector<Fields> rows;
    std::ifstream file(CASES "urls.cases");
    for (std::string line; std::getline(file, line);) {
        Fields fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        if (fields.empty() || fields[0] != kind) continue;
        for (std::string& field : fields)
            if (field.size() >= 2 && field.front() == '"')
                field = field.substr(1, field.size() - 2);
        rows.push_back(fields);
    }
    EXPECT_FALSE(rows.empty()) << kind;
    return rows;
}

// By the common rules, for whatever scheme the text names.
URL parsed(const std::string& text, bool withFragment) {
    const stdx::ustring wide = core::from_utf8(text);
    const SchemeBaseUrlParser scheme(core::SchemeBase::extractSchemeName(wide));
    return scheme.IScheme_parseURL(wide, withFragment);
}

std::string text_of(const URL& url) {
    return std::string(core::to_utf8(url.text()).view());
}

URL url_of(std::string_view text, bool withFragment = false) {
    return URL(core::from_utf8(text), withFragment);
}

} // namespace

TEST(UrlParsing, FindsThePartsOfTheTable) {
    const struct {
        const char* name;
        int start, count;
    } parts[] = {
        {"scheme", 0, 1}, {"authority", 3, 9}, {"user", 3, 1},    {"password", 5, 1},
        {"host", 8, 1},   {"port", 11, 1},     {"volume", 12, 1}, {"path", 13, 4},
        {"name", 14, 3},  {"ext", 16, 1},      {"params", 18, 1}, {"fragment", 20, 1},
    };
    for (Fields row : cases_of("parse")) {
        SCOPED_TRACE(row[2]);
        std::map<std::string, std::string> expected;
        row.resize(4);
        std::istringstream in(row[3]);
        for (std::string pair; in >> pair;)
            expected[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
        const URL url = parsed(row[2], row[1] == "#");
        for (const auto& part : parts) {
            std::string found(core::to_utf8(url.part(part.start, part.count)).view());
            std::replace(found.begin(), found.end(), ' ', '_');
            EXPECT_EQ(found, expected[part.name]) << part.name;
        }
        EXPECT_EQ(url.broken(), expected["broken"] == "yes");
        EXPECT_EQ(url.absolute(), !expected["scheme"].empty());
    }
}

TEST(UrlParsing, SetsMarksOfWhatIsMissing) {
    const URL url = parsed("http://host/name", false);
    EXPECT_EQ(url.marks(), (std::vector<unsigned>{0,  4,  5,  7,  7,  7,  7,  7,  7,  11, 11, 11,
                                                  11, 11, 12, 16, 16, 16, 16, 16, 16, 16, 16}));
    const URL other = SchemeBaseUrlParser(u"file").IScheme_parseURL(u"http://host", false);
    EXPECT_EQ(other.part(0, 1), u"");
    EXPECT_TRUE(other.broken() && other.parsed());
    EXPECT_EQ(SchemeBaseUrlParser(u"FILE").IScheme_parseURL(u"a/b", false).part(13, 4), u"a/b");
    // A kind of its own always has fragments.
    EXPECT_EQ(SchemeBaseUrlParser(u"", 2).IScheme_parseURL(u"a#b", false).part(20, 1), u"b");
}

TEST(UrlParsing, PartsOutOfRangeAreEmpty) {
    const URL url = parsed("http://host/x", false);
    for (const auto& [start, count] :
         {std::pair{-1, 2}, {0, 23}, {22, 1}, {23, 0}, {5, -1}, {0, 0x7FFFFFFF}, {0x7FFFFFFF, 1}})
        EXPECT_EQ(url.part(start, count), u"");
    EXPECT_EQ(URL().part(0, 1), u"");
    EXPECT_FALSE(URL().broken());
}

TEST(UrlNormalising, FollowsTheTable) {
    for (const Fields& row : cases_of("normal")) {
        const URL url = parsed(row[1], false);
        const SchemeBaseUrlParser scheme(url.partView(0, 1));
        const URL normal = scheme.IScheme_normalizeURL(url);
        EXPECT_EQ(text_of(normal), row[2]) << row[1];
        EXPECT_EQ(normal.marks(), parsed(row[2], false).marks()) << row[1];
    }
}

TEST(UrlNormalising, DefaultPortsAreEqualToNone) {
    const SchemeBaseUrlParser http(u"http");
    const auto equal = [&](const char* a, const char* b) {
        return http.equalWithDefaultPort(parsed(a, true), parsed(b, true), 80, true);
    };
    EXPECT_TRUE(equal("http://h/x", "HTTP://h:80/x#f"));
    EXPECT_TRUE(equal("http://h:/x", "http://h:80/./x"));
    EXPECT_TRUE(equal("http://u:p@[::1]/", "http://u:p@[::1]:80"));
    EXPECT_FALSE(equal("http://h/x", "http://h:8080/x"));
    EXPECT_FALSE(equal("http://h/x", "http://h/X"));
    EXPECT_EQ(text_of(core::SchemeBase::addDefaultPort(parsed("http://h:/x", false), 443)),
              "http://h:443/x");
}

class UrlTest : public test::ProcessTest {};

TEST_F(UrlTest, CombinesByTheTable) {
    for (const Fields& row : cases_of("combine"))
        EXPECT_EQ(text_of(url_of(row[2]).implementCombine(url_of(row[3]), row[1] == "directory")),
                  row[4])
            << row[2] << " + " << row[3];
    const URL fragment = url_of("file:///a/b").implementCombine(url_of("c#f", true), false);
    EXPECT_EQ(fragment.text(), u"file:///a/c#f");
    EXPECT_EQ(fragment.part(20, 1), u"f");
}

TEST_F(UrlTest, FindsReferencesByTheTable) {
    for (const Fields& row : cases_of("relative"))
        EXPECT_EQ(text_of(url_of(row[1]).getRelativeURL(url_of(row[2]))), row[3])
            << row[1] << " to " << row[2];
}

TEST_F(UrlTest, AnUnknownSchemeIsNotParsed) {
    const URL url = url_of("other://u:p@host/x");
    std::vector<unsigned> marks(URL::kMarks);
    marks[URL::kTextEnd] = url.text().size();
    EXPECT_EQ(url.marks(), marks);
    EXPECT_TRUE(!url.parsed() && url.broken() && !url.absolute());
    EXPECT_TRUE(url.equal(url_of("other://u:p@host/x"), false));
    EXPECT_FALSE(url.equal(url_of("other://u:p@host/X"), false));
    EXPECT_EQ(url.normalize(), url);
    EXPECT_EQ(url.baseURL(), url);
    EXPECT_EQ(url.securePresentation(), u"other://XXXXX:XXXXX@host/x");
    EXPECT_EQ(url.presentation(), u"other://u:p@host/x");
}

TEST_F(UrlTest, ComparesByScheme) {
    EXPECT_TRUE(url_of("file:///a/../b/").equal(url_of("FILE:///b"), false));
    EXPECT_FALSE(url_of("file:///b").equal(url_of("sfile:///b"), false));
    EXPECT_FALSE(url_of("file:///a#x", true).equal(url_of("file:///a#y", true), false));
    EXPECT_TRUE(url_of("file:///a#x", true).equal(url_of("file:///a#y", true), true));
    EXPECT_FALSE(url_of("file:///a=b").equal(url_of("file:///a=c"), false));
    EXPECT_EQ(url_of("file:///a;p#x", true).baseURL(), url_of("file:///a;p", true));
}

TEST_F(UrlTest, HidesSecrets) {
    EXPECT_EQ(url_of("file://u:p@h/a/../b").secureContent(), u"file://XXXXX:XXXXX@h/a/../b");
    EXPECT_EQ(url_of("file://u@h/b").secureContent(), u"file://XXXXX@h/b");
    EXPECT_EQ(url_of("file://:p@h/b").secureContent(), u"file://:XXXXX@h/b");
    EXPECT_EQ(url_of("file:///tmp/./a%3db").presentation(), u"/tmp/a=b");
    EXPECT_EQ(url_of("sfile:///tmp/a").presentation(), u"/tmp/a");
    EXPECT_EQ(url_of("FILE:///a=b").presentation(), u"file:///a=b"); // broken
    EXPECT_EQ(URL().securePresentation(), u"");
}

TEST_F(UrlTest, ReadsWhatPeopleType) {
    const struct {
        const char16_t* typed;
        const char16_t *absolute, *any;
    } rows[] = {
        {u"", u"", u""},
        {u"/tmp/a", u"file:///tmp/a", u"file:///tmp/a"},
        {u"  /tmp/a", u"file:///tmp/a", u"file:///tmp/a"},
        {u" a/b", u"a/b", u"file://a/b"},
        {u"sfile:///x", u"sfile:///x", u"sfile:///x"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(URL::prepareURL(row.typed, true).text(), row.absolute);
        EXPECT_EQ(URL::prepareURL(row.typed, false).text(), row.any);
    }
    EXPECT_EQ(URL(u"other", u"/tmp/a", false).text(), u"/tmp/a");
}

TEST_F(UrlTest, EscapesWhatAnySchemeReserves) {
    EXPECT_EQ(URL::escape(u"a=b%[#]ж", u"file", true), u"a%3db%25%5b%23%5dж");
    EXPECT_EQ(URL::escape(u"a=b#", u"file", false), u"a%3db#");
    EXPECT_EQ(URL::escape(u"a=b|#", u"sfile", true), u"a=b%7c%23");
    EXPECT_EQ(URL::escape(u"a=b", u"other", true), u"a=b");
    const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"%41%42", u"AB"}, {u"%4", u"%4"},
        {u"%", u"%"},       {u"%1f%7f%ff", u"%1f%7f%ff"},
        {u"%2541", u"%41"}, {u"%zz%41", u"%zzA"},
        {u"%%41", u"%A"},   {u"%\uFF14\uFF11", u"%\uFF14\uFF11"},
    };
    for (const auto& [escaped, plain] : rows) EXPECT_EQ(URL::unescape(escaped), plain);
    std::vector<char16_t> symbols;
    SchemeBaseUrlParser(u"x").IScheme_reservedSymbols(symbols, true);
    EXPECT_EQ(std::u16string(symbols.begin(), symbols.end()), u"#&*/:;=?@[\\]");
}

TEST_F(UrlTest, HoldsForTextsOfAllKinds) {
    std::mt19937 random(1);
    const std::u16string_view alphabet = u"//\\..:;?#@[]%41ab =*ж ";
    const auto any = [&] {
        static constexpr const char16_t* kStarts[] = {u"",         u"file:", u"FILE://",
                                                      u"file:///", u"x:",    u"other://"};
        stdx::ustring text = kStarts[random() % std::size(kStarts)];
        for (auto left = random() % 14; left != 0; --left)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int i = 0; i != 20'000; ++i) {
        const stdx::ustring text = any(), other = any();
        const char* const broken = test::broken_url_property(text, other, i % 2 == 0);
        ASSERT_STREQ(broken, nullptr) << core::to_utf8(text) << " and " << core::to_utf8(other);
    }
}
