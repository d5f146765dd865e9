/*
 * Keeps tournament matches and A/B test definitions in an SQLite file. A match row is identified
 * by seed, frames, call timeout, fault rule and lineup text. Find, FindByFiles, FindByCommand and
 * AllMatches read rows through ReadMatch, while Store and Claim write inside BEGIN IMMEDIATE
 * transactions. A claim marks a row with the process id and host playing it, so that processes
 * sharing the file split the matches. The constructor creates the schema and adds the columns
 * older files lack before any other call.
 */
#include "results_db.h"

#include "sandbox_layers_in_force.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace formicor::tournament {

namespace {

using nlohmann::json;

// The UNIQUE key lists exactly the fields of a match's identity; settings outside it, such as
// noSandbox or the replay path, never split a match into two rows.
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS colonies (
    sha256 TEXT NOT NULL,
    file TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (sha256, file));
CREATE TABLE IF NOT EXISTS matches (
    id INTEGER PRIMARY KEY,
    seed TEXT NOT NULL,
    frames INTEGER NOT NULL,
    call_timeout_ms INTEGER NOT NULL,
    lineup TEXT NOT NULL,
    files TEXT NOT NULL,
    command TEXT NOT NULL,
    status TEXT NOT NULL,
    reason TEXT NOT NULL DEFAULT '',
    culprit_slot INTEGER,
    standings TEXT NOT NULL DEFAULT '[]',
    seconds REAL NOT NULL DEFAULT 0,
    sandbox TEXT,
    stored_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    fault_rule INTEGER NOT NULL DEFAULT 0,
    claimed_by INTEGER,
    claim_host TEXT,
    claimed_at TEXT,
    replay TEXT NOT NULL DEFAULT '',
    UNIQUE (seed, frames, call_timeout_ms, fault_rule, lineup));
CREATE TABLE IF NOT EXISTS ab_tests (
    id INTEGER PRIMARY KEY,
    definition TEXT NOT NULL UNIQUE);
)";

struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Any status other than finished or failed is written as "planned", and StatusOf reads unknown
// text back as kPlanned.
const char *StatusText(MatchStatus status) {
    switch (status) {
    case MatchStatus::kFinished:
        return "finished";
    case MatchStatus::kFailed:
        return "failed";
    case MatchStatus::kPlanned:
        break;
    }
    return "planned";
}

MatchStatus StatusOf(const std::string &text) {
    return text == "finished" ? MatchStatus::kFinished
           : text == "failed" ? MatchStatus::kFailed
                              : MatchStatus::kPlanned;
}

// The colonies in slot order as one text: "sha256 file" per line.
std::string LineupKey(const std::vector<Colony> &lineup) {
    // Hash and path both join the key, so the same library under another path, or a changed
    // library under the same path, is another lineup; slot order counts too.
    std::string key;
    for (const Colony &colony : lineup) {
        key += colony.sha256 + " " + colony.file + "\n";
    }
    return key;
}

json FilesJson(const std::vector<Colony> &lineup) {
    json files = json::array();
    for (const Colony &colony : lineup) {
        files.push_back(colony.file);
    }
    return files;
}

json StandingsJson(const MatchOutcome &outcome) {
    json slots = json::array();
    for (const SlotResult &slot : outcome.slots) {
        json samples = json::array();
        for (const PopulationSample &sample : slot.samples) {
            // Each sample becomes a two-element array [frame, count], which ReadStandings reads
            // back by position.
            samples.push_back({sample.frame, sample.count});
        }
        slots.push_back({{"name", slot.name},
                         {"count", slot.count},
                         {"energy", slot.energy},
                         {"extinct_at", slot.extinctAt},
                         {"samples", samples},
                         {"faults", slot.faults},
                         {"disqualified", slot.disqualifiedAt},
                         {"fault", slot.fault}});
    }
    return json{{"slots", slots}, {"faults", outcome.faults}, {"last_frame", outcome.lastFrame}};
}

void ReadStandings(const std::string &text, MatchOutcome &outcome) {
    // Parsed without exceptions: text that is not a JSON object leaves the standings empty instead
    // of failing the read.
    const json standings = json::parse(text, nullptr, false);
    if (!standings.is_object()) {
        return;
    }
    outcome.faults = standings.value("faults", 0);
    outcome.lastFrame = standings.value("last_frame", 0);
    for (const json &slot : standings.value("slots", json::array())) {
        SlotResult result;
        result.name = slot.value("name", "");
        result.count = slot.value("count", 0);
        result.energy = slot.value("energy", 0);
        result.extinctAt = slot.value("extinct_at", 0);
        result.faults = slot.value("faults", 0);
        result.disqualifiedAt = slot.value("disqualified", 0);
        result.fault = slot.value("fault", "");
        for (const json &sample : slot.value("samples", json::array())) {
            result.samples.push_back({sample.at(0).get<int32_t>(), sample.at(1).get<int32_t>()});
        }
        outcome.slots.push_back(result);
    }
}

std::string ColumnText(sqlite3_stmt *statement, int column) {
    const unsigned char *text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char *>(text) : "";
}

json ColonyJson(const Colony &colony) {
    return {{"file", colony.file}, {"sha256", colony.sha256}};
}

Colony ColonyOf(const json &value) {
    return {value.value("file", ""), value.value("sha256", "")};
}

} // namespace

ResultsDb::ResultsDb(const std::string &path) {
    // The file is created when missing. On failure SQLite usually still returns a handle carrying
    // the message, which must be closed; with no handle the failure was an allocation.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open the results file " + path + ": " + message);
    }
    // Statements wait up to 10 s for another connection's lock, so players sharing the file wait
    // for each other's transactions instead of failing at once.
    sqlite3_busy_timeout(db_, 10000);
    try {
        // IF NOT EXISTS leaves an existing file's tables as they are; the Add steps then bring an
        // older matches table up to the schema. Any failure here means the file is not a results
        // file, and the handle is closed.
        Execute(kSchema);
        AddSandboxColumn();
        AddFaultRuleColumn();
        AddClaimColumns();
        AddReplayColumn();
    } catch (const DatabaseError &error) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(path + " is not a results file: " + error.what());
    }
}

ResultsDb::~ResultsDb() {
    sqlite3_close(db_);
}

void ResultsDb::Execute(const std::string &sql) {
    char *message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

namespace {

Statement Prepare(sqlite3 *db, const char *sql) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw DatabaseError(sqlite3_errmsg(db));
    }
    return Statement(statement);
}

void Bind(sqlite3_stmt *statement, int index, const std::string &text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be gone before the
    // statement steps.
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void Done(sqlite3 *db, sqlite3_stmt *statement) {
    // For statements that return no rows: a row or an error both throw.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        throw DatabaseError(sqlite3_errmsg(db));
    }
}

constexpr const char *kMatchColumns =
    "SELECT seed, frames, call_timeout_ms, lineup, command, status, reason, culprit_slot, "
    "standings, seconds, sandbox, fault_rule, replay FROM matches";

MatchRecord ReadMatch(sqlite3_stmt *statement) {
    MatchRecord match;
    // Seeds are kept as decimal text, which holds the whole uint64_t range that SQLite's signed
    // 64-bit integers cannot.
    match.seed = std::stoull(ColumnText(statement, 0));
    match.settings.frames = sqlite3_column_int(statement, 1);
    const int timeout = sqlite3_column_int(statement, 2);
    // call_timeout_ms is written as -1 for no timeout, so a negative value reads back as an unset
    // callTimeoutMs.
    if (timeout >= 0) {
        match.settings.callTimeoutMs = timeout;
    }
    const std::string lineup = ColumnText(statement, 3);
    size_t start = 0;
    // Splits the LineupKey text back into colonies: the hash before the first space of each line,
    // the file after it, so a path containing spaces keeps them.
    while (start < lineup.size()) {
        const size_t end = lineup.find('\n', start);
        const std::string line = lineup.substr(start, end - start);
        const size_t space = line.find(' ');
        match.lineup.push_back({line.substr(space + 1), line.substr(0, space)});
        start = end == std::string::npos ? lineup.size() : end + 1;
    }
    match.command = ColumnText(statement, 4);
    match.status = StatusOf(ColumnText(statement, 5));
    match.outcome.reason = ColumnText(statement, 6);
    // failed is derived from the status column rather than stored on its own.
    match.outcome.failed = match.status == MatchStatus::kFailed;
    if (sqlite3_column_type(statement, 7) != SQLITE_NULL) {
        match.outcome.culpritSlot = sqlite3_column_int(statement, 7);
    }
    ReadStandings(ColumnText(statement, 8), match.outcome);
    // Seed and file list are rebuilt from the row's key columns, not from the standings text.
    match.outcome.seed = match.seed;
    for (const Colony &colony : match.lineup) {
        match.outcome.files.push_back(colony.file);
    }
    match.seconds = sqlite3_column_double(statement, 9);
    if (sqlite3_column_type(statement, 10) != SQLITE_NULL) {
        match.outcome.sandboxLayers = LayersOfText(ColumnText(statement, 10));
    }
    match.settings.disqualifyOnFault = sqlite3_column_int(statement, 11) != 0;
    match.replay = ColumnText(statement, 12);
    return match;
}

} // namespace

void ResultsDb::AddSandboxColumn() {
    const Statement column =
        Prepare(db_, "SELECT 1 FROM pragma_table_info('matches') WHERE name = 'sandbox'");
    if (sqlite3_step(column.get()) != SQLITE_ROW) {
        Execute("ALTER TABLE matches ADD COLUMN sandbox TEXT");
    }
}

void ResultsDb::AddReplayColumn() {
    const Statement column =
        Prepare(db_, "SELECT 1 FROM pragma_table_info('matches') WHERE name = 'replay'");
    if (sqlite3_step(column.get()) != SQLITE_ROW) {
        Execute("ALTER TABLE matches ADD COLUMN replay TEXT NOT NULL DEFAULT ''");
    }
}

void ResultsDb::AddClaimColumns() {
    const Statement column =
        Prepare(db_, "SELECT 1 FROM pragma_table_info('matches') WHERE name = 'claimed_by'");
    if (sqlite3_step(column.get()) != SQLITE_ROW) {
        Execute("ALTER TABLE matches ADD COLUMN claimed_by INTEGER");
        Execute("ALTER TABLE matches ADD COLUMN claim_host TEXT");
        Execute("ALTER TABLE matches ADD COLUMN claimed_at TEXT");
    }
}

namespace {

std::string HostName() {
    char name[256] = {};
    // One byte of the zeroed buffer is held back so the name stays terminated if truncated; on
    // failure the host name is empty.
    if (gethostname(name, sizeof name - 1) != 0) {
        return "";
    }
    return name;
}

// Whether a claim's process may still play its match: one of another host
// cannot be looked at and is trusted.
bool ClaimHolds(sqlite3_stmt *statement, int pidColumn, int hostColumn) {
    // A NULL pid means the row is unclaimed, so there is no claim to hold.
    if (sqlite3_column_type(statement, pidColumn) == SQLITE_NULL) {
        return false;
    }
    const auto pid = static_cast<pid_t>(sqlite3_column_int64(statement, pidColumn));
    // A claim from another host cannot be checked for a living process and counts as holding.
    if (ColumnText(statement, hostColumn) != HostName()) {
        return true;
    }
    // On this host the claim holds if it is this process's own, or if signal 0 reaches the pid or
    // fails with anything but ESRCH (such as EPERM for another user's process); only a pid that no
    // longer exists makes it stale.
    return pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

bool ResultsDb::Claim(const MatchRecord &match, bool replaceFailed) {
    // The write lock is taken before the read, so two processes cannot both see a row unclaimed
    // and both claim it.
    Execute("BEGIN IMMEDIATE");
    try {
        const Statement current = Prepare(
            db_, "SELECT status, claimed_by, claim_host FROM matches WHERE seed = ?1 AND "
                 "frames = ?2 AND call_timeout_ms = ?3 AND fault_rule = ?4 AND lineup = ?5");
        Bind(current.get(), 1, std::to_string(match.seed));
        sqlite3_bind_int(current.get(), 2, match.settings.frames);
        sqlite3_bind_int(current.get(), 3, match.settings.callTimeoutMs.value_or(-1));
        sqlite3_bind_int(current.get(), 4, match.settings.disqualifyOnFault ? 1 : 0);
        Bind(current.get(), 5, LineupKey(match.lineup));
        const bool known = sqlite3_step(current.get()) == SQLITE_ROW;
        const MatchStatus status =
            known ? StatusOf(ColumnText(current.get(), 0)) : MatchStatus::kPlanned;
        const bool open =
            status == MatchStatus::kPlanned || (replaceFailed && status == MatchStatus::kFailed);
        // A known row is refused when finished, or failed without replaceFailed, or when its claim
        // still holds; an unknown row, or an open one whose claimer is gone, goes on to be
        // claimed.
        if (known && (!open || ClaimHolds(current.get(), 1, 2))) {
            Execute("COMMIT");
            return false;
        }
        // A new match first gets a planned row with an empty outcome, so the UPDATE below has a
        // row to mark.
        if (!known) {
            MatchRecord planned = match;
            planned.status = MatchStatus::kPlanned;
            planned.outcome = {};
            StoreInTransaction(planned);
        }
        const Statement claim =
            Prepare(db_, "UPDATE matches SET claimed_by = ?1, claim_host = ?2, "
                         "claimed_at = CURRENT_TIMESTAMP WHERE seed = ?3 AND frames = ?4 AND "
                         "call_timeout_ms = ?5 AND fault_rule = ?6 AND lineup = ?7");
        sqlite3_bind_int64(claim.get(), 1, getpid());
        Bind(claim.get(), 2, HostName());
        Bind(claim.get(), 3, std::to_string(match.seed));
        sqlite3_bind_int(claim.get(), 4, match.settings.frames);
        sqlite3_bind_int(claim.get(), 5, match.settings.callTimeoutMs.value_or(-1));
        sqlite3_bind_int(claim.get(), 6, match.settings.disqualifyOnFault ? 1 : 0);
        Bind(claim.get(), 7, LineupKey(match.lineup));
        Done(db_, claim.get());
        Execute("COMMIT");
        return true;
    } catch (const DatabaseError &) {
        // Rolls back so that no planned row or half-made claim stays behind, then passes the error
        // on.
        Execute("ROLLBACK");
        throw;
    }
}

void ResultsDb::ReleaseClaims() {
    // Clears every claim of this pid on this host; stored matches already had theirs cleared by
    // StoreInTransaction.
    const Statement release =
        Prepare(db_, "UPDATE matches SET claimed_by = NULL, claim_host = NULL, claimed_at = NULL "
                     "WHERE claimed_by = ?1 AND claim_host = ?2");
    sqlite3_bind_int64(release.get(), 1, getpid());
    Bind(release.get(), 2, HostName());
    Done(db_, release.get());
}

void ResultsDb::AddFaultRuleColumn() {
    const Statement column =
        Prepare(db_, "SELECT 1 FROM pragma_table_info('matches') WHERE name = 'fault_rule'");
    if (sqlite3_step(column.get()) == SQLITE_ROW) {
        return;
    }
    // The rule joins the identity of a match, and SQLite cannot change a
    // table's UNIQUE constraint in place: the table is built anew.
    constexpr const char *kColumns =
        "id, seed, frames, call_timeout_ms, lineup, files, command, status, reason, "
        "culprit_slot, standings, seconds, sandbox, stored_at";
    // The copy names only the columns the old table had; in the rebuilt table fault_rule becomes
    // 0, claims NULL and replay empty, and rows keep their ids, so id order survives.
    Execute("BEGIN IMMEDIATE");
    try {
        Execute("ALTER TABLE matches RENAME TO matches_without_fault_rule");
        // With the old table renamed, only matches is created, now with the full key; the other
        // tables already exist.
        Execute(kSchema);
        Execute(std::string("INSERT INTO matches (") + kColumns + ") SELECT " + kColumns +
                " FROM matches_without_fault_rule");
        Execute("DROP TABLE matches_without_fault_rule");
        Execute("COMMIT");
    } catch (const DatabaseError &) {
        Execute("ROLLBACK");
        throw;
    }
}

std::optional<MatchRecord> ResultsDb::Find(uint64_t seed, const MatchSettings &settings,
                                           const std::vector<Colony> &lineup) {
    // The same five columns as the UNIQUE key, so at most one row can match.
    const Statement statement =
        Prepare(db_, (std::string(kMatchColumns) +
                      " WHERE seed = ?1 AND frames = ?2 AND call_timeout_ms = ?3 AND lineup = ?4 "
                      "AND fault_rule = ?5")
                         .c_str());
    Bind(statement.get(), 1, std::to_string(seed));
    sqlite3_bind_int(statement.get(), 2, settings.frames);
    sqlite3_bind_int(statement.get(), 3, settings.callTimeoutMs.value_or(-1));
    Bind(statement.get(), 4, LineupKey(lineup));
    sqlite3_bind_int(statement.get(), 5, settings.disqualifyOnFault ? 1 : 0);
    if (sqlite3_step(statement.get()) == SQLITE_ROW) {
        return ReadMatch(statement.get());
    }
    return std::nullopt;
}

std::vector<MatchRecord> ResultsDb::FindByFiles(uint64_t seed,
                                                const std::vector<std::string> &files) {
    // files holds the JSON array of paths, so this matches the same paths in the same order; rows
    // differing in settings can share it, hence the id order.
    const Statement statement = Prepare(
        db_, (std::string(kMatchColumns) + " WHERE seed = ?1 AND files = ?2 ORDER BY id").c_str());
    Bind(statement.get(), 1, std::to_string(seed));
    Bind(statement.get(), 2, json(files).dump());
    std::vector<MatchRecord> matches;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        matches.push_back(ReadMatch(statement.get()));
    }
    return matches;
}

std::optional<MatchRecord> ResultsDb::FindByCommand(const std::string &command) {
    const Statement statement = Prepare(
        db_, (std::string(kMatchColumns) + " WHERE command = ?1 ORDER BY id LIMIT 1").c_str());
    Bind(statement.get(), 1, command);
    if (sqlite3_step(statement.get()) == SQLITE_ROW) {
        return ReadMatch(statement.get());
    }
    return std::nullopt;
}

void ResultsDb::Store(const MatchRecord &match) {
    // Store opens its own write transaction; Claim calls StoreInTransaction directly because it
    // already holds one.
    Execute("BEGIN IMMEDIATE");
    try {
        StoreInTransaction(match);
        Execute("COMMIT");
    } catch (const DatabaseError &) {
        Execute("ROLLBACK");
        throw;
    }
}

void ResultsDb::StoreInTransaction(const MatchRecord &match) {
    const Statement colony =
        Prepare(db_, "INSERT INTO colonies (sha256, file, name) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (sha256, file) DO UPDATE SET name = excluded.name "
                     "WHERE excluded.name <> ''");
    for (size_t slot = 0; slot < match.lineup.size(); ++slot) {
        // The statement is reused for each slot: reset ends the previous step, and the new binds
        // replace the old values.
        sqlite3_reset(colony.get());
        Bind(colony.get(), 1, match.lineup[slot].sha256);
        Bind(colony.get(), 2, match.lineup[slot].file);
        Bind(colony.get(), 3,
             slot < match.outcome.slots.size() ? match.outcome.slots[slot].name : "");
        Done(db_, colony.get());
    }
    // On a known key the row is updated in place, keeping its id, and its claim columns are
    // cleared, so storing a result also releases its claim.
    const Statement statement = Prepare(
        db_, "INSERT INTO matches (seed, frames, call_timeout_ms, lineup, files, command, "
             "status, reason, culprit_slot, standings, seconds, sandbox, fault_rule, replay) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) "
             "ON CONFLICT (seed, frames, call_timeout_ms, fault_rule, lineup) DO UPDATE SET "
             "files = excluded.files, command = excluded.command, status = excluded.status, "
             "reason = excluded.reason, culprit_slot = excluded.culprit_slot, "
             "standings = excluded.standings, seconds = excluded.seconds, "
             "sandbox = excluded.sandbox, replay = excluded.replay, "
             "stored_at = CURRENT_TIMESTAMP, claimed_by = NULL, "
             "claim_host = NULL, claimed_at = NULL");
    Bind(statement.get(), 1, std::to_string(match.seed));
    sqlite3_bind_int(statement.get(), 2, match.settings.frames);
    sqlite3_bind_int(statement.get(), 3, match.settings.callTimeoutMs.value_or(-1));
    Bind(statement.get(), 4, LineupKey(match.lineup));
    Bind(statement.get(), 5, FilesJson(match.lineup).dump());
    Bind(statement.get(), 6, match.command);
    Bind(statement.get(), 7, StatusText(match.status));
    Bind(statement.get(), 8, match.outcome.reason);
    // An absent culprit or layer list leaves its parameter unbound in this fresh statement, which
    // SQLite stores as NULL; ReadMatch reads NULL back as an empty optional.
    if (match.outcome.culpritSlot) {
        sqlite3_bind_int(statement.get(), 9, *match.outcome.culpritSlot);
    }
    Bind(statement.get(), 10, StandingsJson(match.outcome).dump());
    sqlite3_bind_double(statement.get(), 11, match.seconds);
    if (match.outcome.sandboxLayers) {
        Bind(statement.get(), 12, LayersText(*match.outcome.sandboxLayers));
    }
    sqlite3_bind_int(statement.get(), 13, match.settings.disqualifyOnFault ? 1 : 0);
    Bind(statement.get(), 14, match.replay);
    Done(db_, statement.get());
}

std::vector<MatchRecord> ResultsDb::AllMatches() {
    const Statement statement = Prepare(db_, (std::string(kMatchColumns) + " ORDER BY id").c_str());
    std::vector<MatchRecord> matches;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        matches.push_back(ReadMatch(statement.get()));
    }
    return matches;
}

void ResultsDb::StoreAb(const AbRecord &test) {
    json opponents = json::array();
    for (const Colony &colony : test.opponents) {
        opponents.push_back(ColonyJson(colony));
    }
    const json definition{{"base", ColonyJson(test.base)},
                          {"new", ColonyJson(test.candidate)},
                          {"opponents", opponents},
                          {"frames", test.settings.frames},
                          {"call_timeout_ms", test.settings.callTimeoutMs.value_or(-1)},
                          {"fault_rule", test.settings.disqualifyOnFault ? 1 : 0},
                          {"seeds", test.seeds},
                          {"elo0", test.sprt.elo0},
                          {"elo1", test.sprt.elo1},
                          {"alpha", test.sprt.alpha},
                          {"beta", test.sprt.beta}};
    const Statement statement =
        Prepare(db_, "INSERT OR IGNORE INTO ab_tests (definition) VALUES (?1)");
    Bind(statement.get(), 1, definition.dump());
    Done(db_, statement.get());
}

std::vector<AbRecord> ResultsDb::AllAbTests() {
    const Statement statement = Prepare(db_, "SELECT definition FROM ab_tests ORDER BY id");
    std::vector<AbRecord> tests;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const json definition = json::parse(ColumnText(statement.get(), 0), nullptr, false);
        // Text that is not a JSON object is skipped; missing fields fall back to 3000 frames, no
        // call timeout, the fault rule off and the record's own SPRT defaults.
        if (!definition.is_object()) {
            continue;
        }
        AbRecord test;
        test.base = ColonyOf(definition.value("base", json::object()));
        test.candidate = ColonyOf(definition.value("new", json::object()));
        for (const json &colony : definition.value("opponents", json::array())) {
            test.opponents.push_back(ColonyOf(colony));
        }
        test.settings.frames = definition.value("frames", 3000);
        const int timeout = definition.value("call_timeout_ms", -1);
        if (timeout >= 0) {
            test.settings.callTimeoutMs = timeout;
        }
        test.settings.disqualifyOnFault = definition.value("fault_rule", 0) != 0;
        test.seeds = definition.value("seeds", std::vector<uint64_t>{});
        test.sprt.elo0 = definition.value("elo0", test.sprt.elo0);
        test.sprt.elo1 = definition.value("elo1", test.sprt.elo1);
        test.sprt.alpha = definition.value("alpha", test.sprt.alpha);
        test.sprt.beta = definition.value("beta", test.sprt.beta);
        tests.push_back(test);
    }
    return tests;
}

} // namespace formicor::tournament
