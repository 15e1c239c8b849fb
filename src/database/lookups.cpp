// Look-ups over the loaded tables and the headword text helpers.
#include "database/database.h"

namespace morvelia {
namespace {

// Only 1..9 count as a homograph digit, so a headword ending in 0 keeps that digit.
bool endsWithHomographDigit(Text s) { return !s.empty() && s.back() >= '1' && s.back() <= '9'; }

const char* const kDatabaseErrorMessage = "データベース・エラー";
const char* const kRootNotFoundMessage = "語根キー未発見";

}  // namespace

Text StripHomographDigit(Text s) { return endsWithHomographDigit(s) ? s.substr(0, s.size() - 1) : s; }

// A headword that does not end in 1..9 is returned unchanged, for example "port" stays "port".
std::string DisplayHeadword(Text s) {
    if (!endsWithHomographDigit(s)) return std::string(s);
    std::string out(s.substr(0, s.size() - 1));
    out += '(';
    out += s.back();
    out += ')';
    return out;
}

int Database::WordNumberOf(Text headword) const {
    // An empty headword returns 0 before the index is searched.
    if (headword.empty()) return 0;
    auto it = headwordIndex_.find(headword);
    return it == headwordIndex_.end() ? 0 : it->second;
}

// Both spellings are looked up. When both exist, the smaller word number wins: "port" at 120 and
// "port1" at 45 give 45.
int Database::FindTypedWordNumber(Text typed) const {
    if (typed.empty()) return 0;
    int exact = WordNumberOf(typed);
    std::string withOne(typed);
    withOne += '1';
    int first = WordNumberOf(withOne);
    if (exact == 0) return first;
    if (first == 0) return exact;
    return exact < first ? exact : first;
}

// Visits root r's entry, its derivatives and their forms, for r = 1..RootCount;
// the forms directly under a root ([r][0][k]) are not visited.
RootPosition Database::visitRoots(Text lang, Text form) const {
    // The first match wins in this order: root r, then for each derivative d its own entry
    // followed by its forms k from 1 upward.
    for (int r = 1; r <= RootCount; ++r) {
        auto root = RootTable[r];
        const TTri& top = root[0][0];
        // A root number up to RootCount whose top entry has no language means the tree and
        // RootCount disagree. This is reported as a database error rather than skipped.
        if (top.Lang.empty()) throw DatabaseFault({kDatabaseErrorMessage, kRootNotFoundMessage});
        if (top.Lang == lang && top.Form == form) return {r, 0, 0};
        // Derivatives stop at the first d whose entry has an empty language, and forms stop the
        // same way.
        for (int d = 1; !root[d][0].Lang.empty(); ++d) {
            auto deriv = root[d];
            if (deriv[0].Lang == lang && deriv[0].Form == form) return {r, d, 0};
            for (int k = 1; !deriv[k].Lang.empty(); ++k)
                if (deriv[k].Lang == lang && deriv[k].Form == form) return {r, d, k};
        }
    }
    throw DatabaseFault({kRootNotFoundMessage});
}

void Database::FindRoot(Text lang, Text form) { FoundRoot = visitRoots(lang, form); }

// The top entry is tested first, so the result is false exactly when the match is the root's own
// entry at [r][0][0].
bool Database::IsDerivedRoot(Text lang, Text form) const {
    RootPosition p = visitRoots(lang, form);
    const TTri& top = RootTable[p.r][0][0];
    return !(top.Lang == lang && top.Form == form);
}

// Entries fill slots 1..VariantCount, and slot 0 stays unused. A derivative with no forms adds its
// own entry, while one with forms adds only its forms.
void Database::CollectRootVariants(int r) {
    auto root = RootTable[r];
    VariantCount = 0;
    auto append = [&](const TTri& t) {
        if (VariantCount >= kVariantCapacity) return;  // the family list holds 50
        ++VariantCount;
        VariantLang[static_cast<size_t>(VariantCount)] = t.Lang;
        VariantForm[static_cast<size_t>(VariantCount)] = t.Form;
    };
    append(root[0][0]);
    for (int d = 1; !root[d][0].Lang.empty(); ++d) {
        auto deriv = root[d];
        if (deriv[1].Lang.empty()) {
            append(deriv[0]);
        } else {
            for (int k = 1; !deriv[k].Lang.empty(); ++k) append(deriv[k]);
        }
    }
}

// Counts container storage by capacity, including the nested root vectors at each level. The text
// itself, which the views point into, is left out.
size_t Database::tableBytes() const {
    size_t bytes = MainTable.index_.capacity() * sizeof(int32_t) +
                   MainTable.records_.capacity() * sizeof(TMainTable) +
                   AffixTable.items_.capacity() * sizeof(TAffixTable);
    bytes += RootTable.roots_.capacity() * sizeof(std::vector<std::vector<TTri>>);
    for (const auto& root : RootTable.roots_) {
        bytes += root.capacity() * sizeof(std::vector<TTri>);
        for (const auto& list : root) bytes += list.capacity() * sizeof(TTri);
    }
    // unordered_map: one node (key, value, next pointer, cached hash) per entry plus buckets.
    bytes += headwordIndex_.size() * (sizeof(Text) + sizeof(int) + 2 * sizeof(void*)) +
             headwordIndex_.bucket_count() * sizeof(void*);
    return bytes;
}

}  // namespace morvelia
