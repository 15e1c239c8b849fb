// The checks the database's look-ups rely on.
#include <set>

#include "database/sjis.h"
#include "internal.h"

namespace dbbuilder::etym {

namespace {

// True when utf8ToCp932 converts s without throwing EncodingError; the converted text is
// discarded.
bool encodes(const std::string& s) {
    try {
        morvelia::utf8ToCp932(s);
        return true;
    } catch (const morvelia::EncodingError&) {
        return false;
    }
}

// A description that is an affix key ("ad-", "-able", "in-2") marks a variant spelling.
bool looksLikeKey(const std::string& s) {
    // Needs at least two characters including a hyphen, and only a-z, digits 1 to 9, hyphens and
    // brackets. It must then begin or end with a hyphen or end in a digit: "-able" and "in-2"
    // pass, while "x-y" and "in-0" fail.
    if (s.size() < 2 || s.find('-') == std::string::npos) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '1' && c <= '9') || c == '-' || c == '[' || c == ']')) return false;
    return s.front() == '-' || s.back() == '-' || (s.back() >= '1' && s.back() <= '9');
}

}  // namespace

// Collects every problem rather than stopping at the first, so one run reports them all. The tree
// is walked in document order because the depth counts depend on the entries before.
std::vector<std::string> checkEtymology(const std::vector<RootEntry>& tree, const std::vector<Affix>& affixes,
                                        const std::vector<std::pair<std::string, WordEtymology>>& words) {
    std::vector<std::string> problems;
    // root tree
    std::set<std::pair<std::string, std::string>> pairs;
    // previous is the depth of the entry before. derivatives counts depth-2 entries under the
    // current root, and forms counts depth-3 entries under the current derivative.
    int top = 0, derivatives = 0, forms = 0, previous = 0;
    for (size_t i = 0; i < tree.size(); ++i) {
        const RootEntry& r = tree[i];
        std::string where = "root entry " + std::to_string(i + 1) + " (" + r.lang + " " + r.form + "): ";
        if (i == 0 && r.depth != 1) problems.push_back(where + "the tree must open with a top-level root");
        if (r.depth < 1 || r.depth > 3) problems.push_back(where + "depth must be 1, 2 or 3");
        // A form must sit under a derivative, so a 3 right after a 1 is refused; a 3 after a 2 or
        // a 3, and a 1 after anything, are accepted.
        if (r.depth == 3 && previous == 1) problems.push_back(where + "a form directly under a top-level root");
        if (r.lang.empty()) problems.push_back(where + "empty language");
        if (r.form.empty()) problems.push_back(where + "empty form");
        if (r.depth == 1) {
            ++top;
            derivatives = 0;
            forms = 0;
        } else if (r.depth == 2) {
            forms = 0;
            // Reported once, when the count first passes the limit: the 49th derivative adds a
            // problem, the 50th does not.
            if (++derivatives == kMaxDerivatives + 1) problems.push_back(where + "more than 48 derivatives under one root");
        } else if (r.depth == 3) {
            if (++forms == kMaxForms + 1) problems.push_back(where + "more than 5 forms under one derivative");
        }
        // A field equal to "affix" is refused because, as the message says, such a line would end
        // the root section.
        if (r.lang == "affix" || r.form == "affix" || r.gloss == "affix")
            problems.push_back(where + "a line \"affix\" would end the root section");
        for (const auto* t : {&r.lang, &r.form, &r.gloss})
            if (!encodes(*t)) problems.push_back(where + "not encodable in CP932: " + *t);
        // Every (language, form) pair in the tree, used below to check each word's root pairs.
        pairs.insert({r.lang, r.form});
        previous = r.depth;
    }
    if (top > kMaxRoots) problems.push_back("more than 5000 top-level roots: " + std::to_string(top));

    // affix table
    if (affixes.size() > static_cast<size_t>(kMaxAffixes)) problems.push_back("more than 800 affixes");
    std::set<std::string> keys, mains;
    for (const auto& a : affixes) {
        std::string k = removeBrackets(a.key);
        // Keys are compared after removeBrackets, so "[ac]-2" and "ac-2" collide.
        if (!keys.insert(k).second) problems.push_back("affix key twice after bracket removal: " + k);
        if (k == "end") problems.push_back("affix key \"end\" would end the affix section");
        for (const auto* t : {&a.key, &a.meaning, &a.lang, &a.origin})
            if (!encodes(*t)) problems.push_back("affix " + a.key + ": not encodable in CP932: " + *t);
    }
    // This second pass gathers the main entries: every affix except variants, which have an empty
    // language and a key-like meaning.
    for (const auto& a : affixes)
        if (!(a.lang.empty() && looksLikeKey(a.meaning))) mains.insert(removeBrackets(a.key));
    // A variant's meaning must name a main entry after bracket removal; naming another variant or
    // an unknown key is reported.
    for (const auto& a : affixes)
        if (a.lang.empty() && looksLikeKey(a.meaning) && !mains.count(removeBrackets(a.meaning)))
            problems.push_back("affix " + a.key + ": variant of \"" + a.meaning + "\", which is no main entry");

    // words
    for (const auto& [head, e] : words) {
        std::string where = head + ": ";
        // Only a non-empty form is looked up. The check two lines below reports a form given
        // without a language or the reverse.
        if (!e.rootForm.empty() && !pairs.count({e.rootLang, e.rootForm}))
            problems.push_back(where + "root pair " + e.rootLang + " " + e.rootForm + " is not in the tree");
        if (!e.root2Form.empty() && !pairs.count({e.root2Lang, e.root2Form}))
            problems.push_back(where + "second root pair " + e.root2Lang + " " + e.root2Form + " is not in the tree");
        if (e.rootForm.empty() != e.rootLang.empty()) problems.push_back(where + "root language without form or form without language");
        // Word keys are first mapped to affix keys, e.g. prefix "ac2" to "ac-2" and suffix "er1"
        // to "-er1". They are then looked up among all keys, variants included.
        if (!e.prefix.empty() && !keys.count(prefixAffixKey(e.prefix)))
            problems.push_back(where + "prefix " + e.prefix + " maps to no affix key (" + prefixAffixKey(e.prefix) + ")");
        if (!e.suffix.empty() && !keys.count(suffixAffixKey(e.suffix)))
            problems.push_back(where + "suffix " + e.suffix + " maps to no affix key (" + suffixAffixKey(e.suffix) + ")");
        if (!e.treeFlag.empty() && e.treeFlag != "0" && e.treeFlag != "1" && e.treeFlag != "2" && e.treeFlag != "3")
            problems.push_back(where + "tree flag must be 0, 1, 2, 3 or empty");
        // The whole tab-joined line is tested, which covers every field at once.
        if (!encodes(formatLine(e))) problems.push_back(where + "not encodable in CP932: " + formatLine(e));
        // Each field becomes one record line, so a CR or LF in any field is reported.
        if (formatLine(e).find_first_of("\r\n") != std::string::npos) problems.push_back(where + "line break inside a field");
    }
    return problems;
}

}  // namespace dbbuilder::etym
