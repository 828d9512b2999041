// URLs out of the game: escaping, building, and opening without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/services/url.hpp"
#include "support/temp_dir.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;

// Checks escaping and URL building against tables of expected results, then hands URLs to
// open_url() with a real child process. For that the fixture writes a small shell script and
// passes it as the opener; the script records its arguments in a file, which run() reads once the
// child has ended. Error lines from the log are collected, so the tests can check what was
// reported as well as what was returned.
TEST(UrlEscape, EscapesEverythingButUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping works on UTF-8 bytes, not on letters: ü is the two bytes C3 BC and becomes %C3%BC.
    // A percent sign is escaped too, so text that is already escaped would be escaped again.
    const Case cases[] = {
        {"com.voltway.game", "com.voltway.game"},
        {"A-Z_a~z.0-9", "A-Z_a~z.0-9"},
        {"two words", "two%20words"},
        {"a&b=c", "a%26b%3Dc"},
        {"100%", "100%25"},
        {"x+y/z?#", "x%2By%2Fz%3F%23"},
        {"Fahrt über Öl", "Fahrt%20%C3%BCber%20%C3%96l"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(url_escape(c.text), c.escaped) << c.text;
}

TEST(BuildUrl, JoinsBasePathAndEscapedQuery) {
    struct Case {
        const char* base;
        const char* path;
        QueryParams query;
        const char* url;
    };
    // Base and path meet in exactly one slash, whether both bring one or neither does. A base that
    // already has a query is continued with & instead of a second question mark. Slashes inside
    // the path stay, though url_escape() alone would turn them into %2F, and with no path and no
    // query the base comes back unchanged.
    const Case cases[] = {
        {"https://store.example",
         "apps/details",
         {{"id", "com.voltway.game"}},
         "https://store.example/apps/details?id=com.voltway.game"},
        {"https://store.example/",
         "/apps/details",
         {{"id", "a b&c=d"}},
         "https://store.example/apps/details?id=a%20b%26c%3Dd"},
        {"https://store.example",
         "search",
         {{"q", "Volt way"}, {"c", "apps"}},
         "https://store.example/search?q=Volt%20way&c=apps"},
        {"https://store.example/dev?id=1",
         "",
         {{"hl", "de"}},
         "https://store.example/dev?id=1&hl=de"},
        {"https://store.example",
         "games/Über Tag",
         {},
         "https://store.example/games/%C3%9Cber%20Tag"},
        {"mailto:team@voltway.example", "", {}, "mailto:team@voltway.example"},
    };
    for (const Case& c : cases) EXPECT_EQ(build_url(c.base, c.path, c.query), c.url);
}

// A stand-in opener that writes how many arguments it got, and each, to a file.
class OpenUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        opener = (dir / "opener").string();
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is started. $0 is the script's own path, which puts the output in opener.args
        // beside it, and the first > empties that file on each run.
        std::ofstream(opener) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" > \"$0.args\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.args\"; done\n";
        chmod(opener.c_str(), 0755);
        log.set_quiet(true);
        log.set_sink([this](LogLevel level, std::string_view l) {
            // The line arrives as a view, so it is copied into a string to outlast the call.
            if (level == LogLevel::error) errors.emplace_back(l);
        });
    }

    // Opens, waits for the opener and returns the lines it wrote.
    std::vector<std::string> run(const std::string& url) {
        int pid = -1;
        EXPECT_TRUE(open_url(log, url, opener.c_str(), &pid));
        int status = 0;
        // open_url() returns while the opener may still be running; without this wait the file
        // could be missing or half written.
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(opener + ".args");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    const test::TempDir tmp{"vw-url"};
    // Built from tmp, so it has to be declared after it.
    const fs::path dir = tmp.path();
    std::string opener;
    Log log;
    std::vector<std::string> errors;
};

TEST_F(OpenUrlTest, HandsTheUrlOverAsOneArgumentWithoutAShell) {
    // A shell that interpreted the URLs below would create this file, so its absence shows that
    // the text was passed on untouched.
    const std::string pwned = (dir / "pwned").string();
    const std::string urls[] = {
        "https://store.example/?id=x;rm -rf " + pwned + ";touch " + pwned,
        "https://store.example/?id=$(touch " + pwned + ")&b=`touch " + pwned + "`",
        "https://store.example/?q=a|b>" + pwned + " && echo 'quoted' \"too\"",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        std::vector<std::string> got = run(url);
        // Two lines: the argument count, then the single argument.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], "1");
        EXPECT_EQ(got[1], url);
        EXPECT_FALSE(fs::exists(pwned));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpenUrlTest, RefusesWhatIsNotAUrlAndReportsAMissingOpener) {
    // In order: empty, an option, an option before a URL, no scheme, a line break inside, and a
    // scheme that starts with a digit.
    for (const char* bad : {"", "--help", "-x https://a.example", "store.example/apps",
                            "https://a.example/\nsecond line", "1http://a.example"}) {
        errors.clear();
        EXPECT_FALSE(open_url(log, bad, opener.c_str()));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is not a URL"), std::string::npos) << errors[0];
    }
    EXPECT_FALSE(fs::exists(opener + ".args")) << "nothing was started";

    errors.clear();
    // The URL is well formed here, so the failure comes from starting the opener. It still has to
    // be reported to the caller, with one error line that names the URL.
    EXPECT_FALSE(open_url(log, "https://a.example/x", "voltway-no-such-opener"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("https://a.example/x"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace vw
