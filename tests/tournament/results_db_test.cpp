/*
 * Tests ResultsDb, the SQLite store of matches and A/B tests. A match is found by seed, settings
 * and lineup, and both slot order and file digests are part of that key. Storing the same key
 * again replaces the row. An older file without the newer columns still opens, with its matches
 * read as without the fault rule and with unknown sandbox layers. A file that is not a database
 * throws DatabaseError and is left unchanged.
 */
#include "tournament/results_db.h"
#include "tournament_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace formicor::test {

namespace {

using namespace tournament;

// The slots follow Places' field order: name, count, energy, extinction frame, {frame, count}
// samples, faults, disqualification frame and fault text. B dies at frame 6 after a fault that
// disqualified it at frame 4.
MatchRecord SampleMatch(uint64_t seed, const std::vector<Colony> &lineup) {
    MatchRecord match;
    match.seed = seed;
    match.settings.frames = 300;
    match.lineup = lineup;
    match.command = "formicor-run --seed " + std::to_string(seed);
    match.status = MatchStatus::kFinished;
    match.outcome.slots = {{"A", 12, 3400, 0, {{3, 2}, {6, 12}}, 0, 0, {}},
                           {"B", 0, 0, 6, {{3, 1}, {6, 0}}, 1, 4, "The plug-in of B failed"}};
    match.outcome.lastFrame = 300;
    match.seconds = 1.25;
    return match;
}

TEST(ResultsDbTest, AStoredMatchIsFoundAgainAfterReopeningTheFile) {
    TemporaryFolder folder;
    const std::vector<Colony> lineup{{"/c/a.so", "aa"}, {"/c/b.so", "bb"}};
    {
        ResultsDb db(folder / "results.sqlite");
        // The largest uint64_t is used, so the seed must come back whole after storing and
        // reopening.
        db.Store(SampleMatch(18446744073709551615ULL, lineup));
        MatchRecord failed = SampleMatch(2, lineup);
        failed.status = MatchStatus::kFailed;
        // Clearing the outcome first leaves a failed record with no standings, only the reason and
        // the culprit.
        failed.outcome = {};
        failed.outcome.failed = true;
        failed.outcome.reason = "the runner crashed with SIGABRT";
        failed.outcome.culpritSlot = 1;
        db.Store(failed);
    }
    ResultsDb db(folder / "results.sqlite");
    // MatchSettings is given frames, then the call timeout (none here), then the fault rule, which
    // defaults to off.
    const auto found = db.Find(18446744073709551615ULL, MatchSettings{300, {}}, lineup);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->status, MatchStatus::kFinished);
    EXPECT_EQ(found->lineup[1].file, "/c/b.so");
    EXPECT_EQ(found->lineup[1].sha256, "bb");
    ASSERT_EQ(found->outcome.slots.size(), 2u);
    EXPECT_EQ(found->outcome.slots[0].energy, 3400);
    EXPECT_EQ(found->outcome.slots[1].extinctAt, 6);
    EXPECT_EQ(found->outcome.slots[0].samples[1].count, 12);
    EXPECT_EQ(found->outcome.slots[0].disqualifiedAt, 0);
    EXPECT_EQ(found->outcome.slots[1].faults, 1);
    EXPECT_EQ(found->outcome.slots[1].disqualifiedAt, 4);
    EXPECT_EQ(found->outcome.slots[1].fault, "The plug-in of B failed");
    EXPECT_DOUBLE_EQ(found->seconds, 1.25);
    const auto failed = db.Find(2, MatchSettings{300, {}}, lineup);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->status, MatchStatus::kFailed);
    EXPECT_EQ(failed->outcome.reason, "the runner crashed with SIGABRT");
    EXPECT_EQ(failed->outcome.culpritSlot, 1);
    EXPECT_EQ(db.AllMatches().size(), 2u);
    // FindByFiles looks a match up by seed and file paths only.
    EXPECT_EQ(db.FindByFiles(2, {"/c/a.so", "/c/b.so"}).size(), 1u);
}

TEST(ResultsDbTest, SlotOrderFramesCallLimitFaultRuleAndFileContentsTellMatchesApart) {
    TemporaryFolder folder;
    ResultsDb db(folder / "results.sqlite");
    const std::vector<Colony> lineup{{"/c/a.so", "aa"}, {"/c/b.so", "bb"}};
    db.Store(SampleMatch(1, lineup));
    EXPECT_TRUE(db.Find(1, MatchSettings{300, {}}, lineup));
    // Each line changes one part of the key: seed, frames, call limit, fault rule, slot order,
    // then one file's digest. Each misses.
    EXPECT_FALSE(db.Find(2, MatchSettings{300, {}}, lineup));
    EXPECT_FALSE(db.Find(1, MatchSettings{301, {}}, lineup));
    EXPECT_FALSE(db.Find(1, MatchSettings{300, 50}, lineup));
    EXPECT_FALSE(db.Find(1, MatchSettings{300, {}, true}, lineup));
    EXPECT_FALSE(db.Find(1, MatchSettings{300, {}}, {lineup[1], lineup[0]}));
    EXPECT_FALSE(db.Find(1, MatchSettings{300, {}}, {{"/c/a.so", "changed"}, lineup[1]}));
    // Storing the same match again replaces it.
    MatchRecord again = SampleMatch(1, lineup);
    again.seconds = 9;
    db.Store(again);
    // Replacing keeps one row and takes the newer duration.
    EXPECT_EQ(db.AllMatches().size(), 1u);
    EXPECT_DOUBLE_EQ(db.AllMatches()[0].seconds, 9);
    // The same match under the other fault rule is a match of its own.
    again.settings.disqualifyOnFault = true;
    db.Store(again);
    // The fault rule is part of the key, so this makes a second row.
    EXPECT_EQ(db.AllMatches().size(), 2u);
    EXPECT_TRUE(db.Find(1, MatchSettings{300, {}, true}, lineup)->settings.disqualifyOnFault);
}

// A results file written before the sandbox's layers were recorded: its
// matches table as it was then, with one finished match.
void WriteFileWithoutSandboxColumn(const std::string &path) {
    // Writes the file with SQLite directly, as ResultsDb would not write this layout. There is no
    // column for sandbox layers or the fault rule. A missing call limit is stored as -1, and the
    // lineup as "digest path" lines.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char *sql = R"(
CREATE TABLE matches (
    id INTEGER PRIMARY KEY, seed TEXT NOT NULL, frames INTEGER NOT NULL,
    call_timeout_ms INTEGER NOT NULL, lineup TEXT NOT NULL, files TEXT NOT NULL,
    command TEXT NOT NULL, status TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '',
    culprit_slot INTEGER, standings TEXT NOT NULL DEFAULT '[]', seconds REAL NOT NULL DEFAULT 0,
    stored_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (seed, frames, call_timeout_ms, lineup));
INSERT INTO matches (seed, frames, call_timeout_ms, lineup, files, command, status)
    VALUES ('7', 300, -1, 'aa /c/a.so
bb /c/b.so
', '["/c/a.so","/c/b.so"]', 'formicor-run --seed 7', 'finished');
)";
    // An ASSERT in a void helper only returns from the helper, so the caller's following steps
    // still run on a failure here.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Opening this file must give the old row's command back and report its sandbox layers as unknown
// (no value). A recorded empty list must stay apart from unknown.
TEST(ResultsDbTest, SandboxLayersAreKeptAndAnOlderFileOpensWithThemUnknownAndWithoutTheFaultRule) {
    TemporaryFolder folder;
    const std::string path = folder / "older.sqlite";
    WriteFileWithoutSandboxColumn(path);
    const std::vector<Colony> lineup{{"/c/a.so", "aa"}, {"/c/b.so", "bb"}};
    {
        ResultsDb db(path);
        // Played before the fault rule existed: without it.
        const auto older = db.Find(7, MatchSettings{300, {}}, lineup);
        ASSERT_TRUE(older.has_value());
        EXPECT_FALSE(older->settings.disqualifyOnFault);
        EXPECT_EQ(older->status, MatchStatus::kFinished);
        EXPECT_FALSE(older->outcome.sandboxLayers.has_value());
        // Seed 1 records three layers and seed 2 an empty list, both written into the older file
        // after it was opened.
        for (const uint64_t seed : {1, 2}) {
            MatchRecord match = SampleMatch(seed, lineup);
            match.outcome.sandboxLayers =
                seed == 1 ? std::vector<std::string>{"filesystem", "syscalls", "limits"}
                          : std::vector<std::string>{};
            db.Store(match);
        }
        // Same seed, frames and lineup as the old row but with the fault rule on, so a new row.
        // Total: old 7, 1, 2 and this one make 4.
        MatchRecord ruled = SampleMatch(7, lineup);
        ruled.settings.disqualifyOnFault = true;
        db.Store(ruled);
    }
    ResultsDb db(path);
    EXPECT_EQ(db.AllMatches().size(), 4u);
    EXPECT_EQ(db.Find(7, MatchSettings{300, {}}, lineup)->command, "formicor-run --seed 7");
    EXPECT_FALSE(db.Find(7, MatchSettings{300, {}}, lineup)->outcome.sandboxLayers.has_value());
    EXPECT_EQ(db.Find(1, MatchSettings{300, {}}, lineup)->outcome.sandboxLayers,
              (std::vector<std::string>{"filesystem", "syscalls", "limits"}));
    EXPECT_EQ(db.Find(2, MatchSettings{300, {}}, lineup)->outcome.sandboxLayers,
              std::vector<std::string>{});
}

// Storing the same A/B test twice keeps one row, and every field is read back, down to the seeds
// and the test's bounds.
TEST(ResultsDbTest, AbTestsAreKeptOnce) {
    TemporaryFolder folder;
    ResultsDb db(folder / "results.sqlite");
    const AbRecord test{{"/c/a.so", "aa"},      {"/c/b.so", "bb"}, {{"/c/o.so", "oo"}},
                        MatchSettings{200, 40}, {1, 2, 3},         {0, 5, 0.05, 0.1}};
    db.StoreAb(test);
    db.StoreAb(test);
    const auto tests = db.AllAbTests();
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].candidate.file, "/c/b.so");
    EXPECT_EQ(tests[0].opponents[0].sha256, "oo");
    EXPECT_EQ(tests[0].settings.callTimeoutMs, 40);
    EXPECT_EQ(tests[0].seeds, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(tests[0].sprt.beta, 0.1);
    EXPECT_DOUBLE_EQ(tests[0].sprt.elo1, 5);
}

// 4096 bytes of text are not a SQLite file. Opening must throw DatabaseError with "not a results
// file" and leave the text as it was.
TEST(ResultsDbTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
    TemporaryFolder folder;
    const std::string path = folder / "notes.sqlite";
    const std::string text(4096, 'x');
    WriteText(path, text);
    try {
        ResultsDb db(path);
        FAIL() << "opened a text file as a database";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(Contains(error.what(), "not a results file")) << error.what();
    }
    EXPECT_EQ(ReadText(path), text);
    // A path inside missing folders also throws DatabaseError rather than creating anything.
    EXPECT_THROW(ResultsDb(folder / "no/such/folder/results.sqlite"), DatabaseError);
}

} // namespace

} // namespace formicor::test
