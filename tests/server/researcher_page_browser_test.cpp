// The researcher's page in a real browser: Debian's chromium, headless, against the real program
// on 127.0.0.1. It logs in with the page's own password, and the counts it shows are checked
// against the database; the download link it shows is fetched and compared with export=.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "runtime/file_io.h"
#include "server/server_process.h"
#include "server/sqlite_connection.h"
#include "server/trial_record_sample.h"
#include "support/scratch_directory.h"

namespace veldra {
namespace {

using veldra::testing::record_json;
using veldra::testing::sample_trial_data;
using veldra::testing::ScratchDirectory;
using veldra::testing::ServerProcess;

constexpr const char* ADMIN_PASSWORD = "page-pw-2468";

std::string chromium_path() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (std::filesystem::exists(path))
            return path;
    return {};
}

// Chromium's standard output; every run is bounded by `timeout`, so a browser that hangs fails
// the test instead of holding it up.
std::string run_chromium(const std::string& profile, const std::string& arguments) {
    const std::string command = "timeout 90 " + chromium_path() +
                                " --headless=new --no-sandbox --disable-gpu --no-first-run"
                                " --user-data-dir='" +
                                profile + "' " + arguments + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The number the page shows in the element with this id; -1 when there is none.
long shown_count(const std::string& dom, const std::string& id) {
    std::smatch match;
    if (!std::regex_search(dom, match, std::regex("id=\"" + id + "\">([0-9]+)<")))
        return -1;
    return std::stol(match[1]);
}

long count_in(const SqliteConnection& db, const char* sql) {
    SqliteStatement query(db, sql);
    return query.step() ? static_cast<long>(query.column_int(0)) : -1;
}

class ResearcherPageBrowserTest : public ::testing::Test {
protected:
    ScratchDirectory scratch{"researcher_page"};
    std::string database = (scratch.path() / "study.sqlite").string();
    std::string credentials = (scratch.path() / "api_env.json").string();
    std::string admin_password = (scratch.path() / "admin_password").string();
    std::string profile = (scratch.path() / "profile").string();

    void SetUp() override {
        if (chromium_path().empty())
            GTEST_SKIP() << "chromium is not installed (apt-get install chromium): the "
                            "researcher's page is not tested in a browser";
        std::ofstream(credentials) << R"({"api_username": "lab", "api_password": "s3cret-pw"})";
        std::ofstream(admin_password) << ADMIN_PASSWORD << "\n";
    }
};

TEST_F(ResearcherPageBrowserTest, ThePageLogsInShowsTheDatabasesCountsAndDownloadsTheExport) {
    ServerProcess server({"db=" + database, "credentials=" + credentials,
                          "admin_password_file=" + admin_password, "user_ids=P01,P02,P03,P04",
                          "port=0", "rate_limit=0"});
    const int port = server.wait_until_listening();
    ASSERT_GT(port, 0) << server.output();
    httplib::Client api("127.0.0.1", port);
    api.set_basic_auth("lab", "s3cret-pw");
    api.set_read_timeout(10);
    const std::vector<TrialData> records = {
        sample_trial_data("P01", "levels/a.txt", 1, 10),
        sample_trial_data("P01", "levels/b.txt", 2, 20),
        sample_trial_data("P02", "levels/a.txt", 3, 30),
        sample_trial_data("P03", "levels/a.txt", 4, 40),
        sample_trial_data("P03", "levels/b.txt", 5, 50),
        sample_trial_data("P03", "levels/b.txt", 6, 60),
    };
    for (const TrialData& record : records)
        ASSERT_EQ(api.Post("/api/game/trials", record_json(record), "application/json")->status,
                  201);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    // Without the password, and with the game's account, the browser shows nothing of the study
    // (headless, it gives up at the login dialog).
    const std::string anonymous = run_chromium(profile, "--dump-dom " + base + "/admin/");
    EXPECT_EQ(anonymous.find("Veldra study"), std::string::npos) << anonymous;
    EXPECT_EQ(shown_count(anonymous, "registered"), -1);
    const std::string game_account = run_chromium(
        profile, "--dump-dom http://lab:s3cret-pw@127.0.0.1:" + std::to_string(port) + "/admin/");
    EXPECT_EQ(game_account.find("Veldra study"), std::string::npos) << game_account;
    EXPECT_EQ(shown_count(game_account, "registered"), -1);

    const std::string logged_in =
        "http://admin:" + std::string(ADMIN_PASSWORD) + "@127.0.0.1:" + std::to_string(port);
    const std::string dom = run_chromium(profile, "--dump-dom " + logged_in + "/admin/");
    {
        SqliteConnection db(database, SqliteOpen::existing);
        EXPECT_EQ(shown_count(dom, "registered"), count_in(db, "SELECT COUNT(*) FROM users"))
            << dom;
        EXPECT_EQ(shown_count(dom, "started"),
                  count_in(db, "SELECT COUNT(DISTINCT user_id) FROM trials"));
        EXPECT_EQ(shown_count(dom, "finished"),
                  count_in(db,
                           "WITH done AS (SELECT COUNT(DISTINCT level_file) AS n FROM trials "
                           "GROUP BY user_id) SELECT COUNT(*) FROM done "
                           "WHERE n = (SELECT MAX(n) FROM done)"));
        EXPECT_EQ(shown_count(dom, "records"), count_in(db, "SELECT COUNT(*) FROM trials"));
    }
    EXPECT_EQ(shown_count(dom, "finished"), 2);  // P01 and P03 have both levels

    // The download link as the browser sees it, fetched with the page's account.
    std::smatch link;
    ASSERT_TRUE(std::regex_search(dom, link, std::regex("id=\"download\" href=\"([^\"]+)\"")))
        << dom;
    httplib::Client page("127.0.0.1", port);
    page.set_basic_auth("admin", ADMIN_PASSWORD);
    page.set_read_timeout(10);
    const auto download = page.Get(link[1].str());
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status, 200);
    EXPECT_EQ(download->get_header_value("Content-Disposition"),
              R"(attachment; filename="trials.csv")");
    const std::string exported = (scratch.path() / "export.csv").string();
    ServerProcess exporter({"db=" + database, "export=" + exported});
    ASSERT_EQ(exporter.wait_for_exit(), 0) << exporter.output();
    const FileText csv = read_whole_file(exported, MAX_TRIAL_CSV_FILE_BYTES);
    ASSERT_TRUE(csv.text);
    EXPECT_EQ(download->body, *csv.text);

    // The browser renders it too: a screenshot is a PNG.
    const std::string shot = (scratch.path() / "page.png").string();
    run_chromium(profile,
                 "--window-size=1100,800 --screenshot=" + shot + " " + logged_in + "/admin/");
    const FileText png = read_whole_file(shot, 64u << 20);
    ASSERT_TRUE(png.text) << "no screenshot";
    EXPECT_EQ(png.text->substr(0, 8), "\x89PNG\r\n\x1a\n");

    api.stop();
    page.stop();
    EXPECT_EQ(server.terminate(), 0);
}

}  // namespace
}  // namespace veldra
