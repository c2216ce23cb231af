#include "interp/RegexEngine.h"

#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{

const char* reCursor = nullptr;
std::jmp_buf reErrorJump;
const char* reSubjectStart = nullptr;
int reStatus = 0;

// Statuses of a rejected pattern, which index the messages.
enum ReStatus
{
    ReSyntaxError = 1,
    ReInternalError = 2,
    ReTooDeep = 3
};
const char* const reMessages[] = {"", "syntax error", "internal error", "pattern too deep"};

// Groups open around the parser's cursor, and calls of reMatchHere in progress. Past the limits
// the pattern is rejected as too deep, long before the stack runs out.
int reGroupDepth = 0;
int reMatchDepth = 0;
bool reMatchTooDeep = false;

// The second branches of alternations still to try, innermost last (see reMatchHere).
std::vector<const ReNode*>& reBranches = *new std::vector<const ReNode*>();

// Freed nodes wait in freeNodes[0, freeNodeCount) for the next patterns: compiling on every call
// would otherwise spend most of its time in the allocator. A compilation only takes nodes, so the
// slots it took from keep their nodes until it ends, and a rejected pattern gives them back by
// restoring the count. The store is never destroyed: the free nodes stay reachable to the end.
std::vector<ReNode*>& freeNodes = *new std::vector<ReNode*>();
std::size_t freeNodeCount = 0;
std::size_t freeNodeCountBeforeCompiling = 0;

// Nodes the compilation in progress had to allocate anew.
std::vector<ReNode*> newlyAllocatedNodes;

[[noreturn]] void reFail(ReStatus status = ReSyntaxError)
{
    std::longjmp(reErrorJump, status);
}

void reReleaseNode(ReNode* node)
{
    if (freeNodeCount == freeNodes.size())
        freeNodes.push_back(node);
    else
        freeNodes[freeNodeCount] = node;
    ++freeNodeCount;
}

ReNode* reNewNode(std::int32_t kind)
{
    ReNode* node;
    if (freeNodeCount > 0)
    {
        node = freeNodes[--freeNodeCount];
    }
    else
    {
        node = new ReNode;
        newlyAllocatedNodes.push_back(node);
    }
    *node = ReNode{};
    node->kind = kind;
    return node;
}

void reStartCompiling()
{
    freeNodeCountBeforeCompiling = freeNodeCount;
    newlyAllocatedNodes.clear();
}

void reDiscardCompiledNodes()
{
    freeNodeCount = freeNodeCountBeforeCompiling;
    for (ReNode* node : newlyAllocatedNodes)
        reReleaseNode(node);
    newlyAllocatedNodes.clear();
}

void reExpect(char c)
{
    if (*reCursor != c)
        reFail();
    ++reCursor;
}

ReNode* reParseAlternation();

// Where the pattern ends but an element is required there is nothing to take: a syntax error.
ReNode* reParseLiteral()
{
    if (*reCursor == '\0')
        reFail();
    ReNode* node = reNewNode(ReLiteral);
    node->ch = *reCursor++;
    return node;
}

bool reIsClassLetter(char c)
{
    switch (c)
    {
    case 'd':
    case 's':
    case 'w':
    case 'D':
    case 'S':
    case 'W':
        return true;
    default:
        return false;
    }
}

ReNode* reParseAtom()
{
    switch (*reCursor)
    {
    case '(':
    {
        if (++reGroupDepth > reGroupLimit)
            reFail(ReTooDeep);
        ++reCursor;
        ReNode* group = reParseAlternation();
        reExpect(')');
        --reGroupDepth;
        return group;
    }
    case '.':
        ++reCursor;
        return reNewNode(ReAny);
    case '\\':
        ++reCursor;
        if (reIsClassLetter(*reCursor))
            return reNewNode(static_cast<unsigned char>(*reCursor++));
        return reParseLiteral();
    default:
        return reParseLiteral();
    }
}

std::int32_t reQuantifierKind(char c)
{
    switch (c)
    {
    case '*':
        return ReStar;
    case '+':
        return RePlus;
    case '?':
        return ReOptional;
    default:
        return 0;
    }
}

// One quantifier at most: in a** the second star is a literal.
ReNode* reParseRepeat()
{
    ReNode* atom = reParseAtom();
    const std::int32_t kind = reQuantifierKind(*reCursor);
    if (kind == 0)
        return atom;
    ReNode* node = reNewNode(kind);
    ++reCursor;
    node->link[1] = atom;
    return node;
}

// An element after a group joins the end of the group's own chain; after an unquantified
// alternation that is its first branch only.
ReNode* reParseSequence()
{
    const bool anchored = *reCursor == '^';
    if (anchored)
        ++reCursor;

    ReNode* first = reParseRepeat();
    first->bol = anchored;
    ReNode* last = first;
    while (*reCursor != ')' && *reCursor != '|' && *reCursor != '$' && *reCursor != '\0')
    {
        ReNode* end = last;
        while (end->link[0] != nullptr)
            end = end->link[0];
        last = end->link[0] = reParseRepeat();
    }

    if (*reCursor == '$')
    {
        last->eol = 1;
        ++reCursor;
    }
    return first;
}

// Alternatives nest to the left and are tried in the written order.
ReNode* reParseAlternation()
{
    ReNode* left = reParseSequence();
    while (*reCursor == '|')
    {
        reExpect('|');
        ReNode* node = reNewNode(ReAlternation);
        node->link[0] = left;
        node->link[1] = reParseSequence();
        left = node;
    }
    return left;
}

// Parsing stops early at a ")" without its "(" or at a "$" that does not end its alternative.
ReNode* reParseWholePattern()
{
    ReNode* tree = reParseAlternation();
    if (*reCursor != '\0')
    {
        reDiscardCompiledNodes();
        reStatus = ReInternalError;
        return nullptr;
    }
    return tree;
}

bool reIsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool reIsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool reIsWord(unsigned char c)
{
    return reIsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Whether a single-character node takes c; the subject's terminating NUL fits none.
bool reFits(const ReNode& node, unsigned char c)
{
    switch (node.kind)
    {
    case 'd':
        return reIsDigit(c);
    case 's':
        return reIsSpace(c);
    case 'w':
        return reIsWord(c);
    case 'D':
        return c != '\0' && !reIsDigit(c);
    case 'S':
        return c != '\0' && !reIsSpace(c);
    case 'W':
        return c != '\0' && !reIsWord(c);
    case ReAny:
        return c != '\0';
    case ReLiteral:
        return c != '\0' && c == static_cast<unsigned char>(node.ch);
    default:
        return false;
    }
}

// Greedy: takes as many body matches as it can (stopping at an empty one), then backs off one
// character at a time, down to p, until the rest of the sequence matches.
const char* reMatchStar(const ReNode* node, const char* p)
{
    const char* s = p;
    for (const char* r = reMatchHere(node->link[1], s); r != nullptr && r != s;
         r = reMatchHere(node->link[1], s))
        s = r;

    for (;; --s)
    {
        if (const char* r = reMatchHere(node->link[0], s))
            return r;
        if (s == p || reMatchTooDeep)
            return nullptr;
    }
}

template <bool (*fits)(unsigned char)> const char* reSkipTo(const char* p)
{
    while (*p != '\0' && !fits(static_cast<unsigned char>(*p)))
        ++p;
    return *p != '\0' ? p : nullptr;
}

// A match cannot start where the tree's first node is a single-character node that does not fit.
// The first position from p on where it may start, or null when none is left.
const char* reNextCandidate(const ReNode& first, const char* p)
{
    switch (first.kind)
    {
    case ReLiteral:
        return std::strchr(p, first.ch);
    case 'd':
        return reSkipTo<reIsDigit>(p);
    case 's':
        return reSkipTo<reIsSpace>(p);
    case 'w':
        return reSkipTo<reIsWord>(p);
    default:
        return p;
    }
}

bool reIsSingleCharacter(std::int32_t kind)
{
    return kind == ReLiteral || kind == ReAny || (kind < 128 && reIsClassLetter(char(kind)));
}

// A character that every match has at a fixed offset from its start: the first literal among the
// tree's leading single-character nodes.
struct ReAnchor
{
    bool found = false;
    char ch = 0;
    std::size_t offset = 0;
};

ReAnchor reFindAnchor(const ReNode* node)
{
    for (std::size_t offset = 0;
         node != nullptr && reIsSingleCharacter(node->kind) && node->bol == 0 && node->eol == 0;
         node = node->link[0], ++offset)
        if (node->kind == ReLiteral)
            return {true, node->ch, offset};
    return {};
}

// The first position from p on whose anchor character is in place, or null when none is left.
const char* reNextAnchored(const ReAnchor& anchor, const char* p)
{
    for (std::size_t i = 0; i < anchor.offset; ++i)
        if (p[i] == '\0')
            return nullptr;
    const char* found = std::strchr(p + anchor.offset, anchor.ch);
    return found != nullptr ? found - anchor.offset : nullptr;
}

// Whether the node's anchors let it match at p.
bool reAnchorsHold(const ReNode& node, const char* p)
{
    if ((node.bol | node.eol) == 0)
        return true;
    if (node.bol && p != reSubjectStart)
        return false;
    return !(node.eol && (*p == '\0' || p[1] != '\0'));
}

// Tries the alternation's branches at p in the written order, up to its own second branch, which
// is left to the caller. Alternatives nest to the left, so this walks down the chain of first
// branches and tries the second branches on the way back, innermost first: however many there
// are, they take one level of recursion.
const char* reMatchBranches(const ReNode* node, const char* p)
{
    const std::size_t base = reBranches.size();
    const ReNode* first = node;
    do
    {
        reBranches.push_back(first->link[1]);
        first = first->link[0];
    } while (first != nullptr && first->kind == ReAlternation && reAnchorsHold(*first, p));

    const char* r =
        first != nullptr && first->kind == ReAlternation ? nullptr : reMatchHere(first, p);
    while (r == nullptr && reBranches.size() > base + 1 && !reMatchTooDeep)
    {
        const ReNode* branch = reBranches.back();
        reBranches.pop_back();
        r = reMatchHere(branch, p);
    }
    reBranches.resize(base);
    return r;
}

const char* reMatchSequence(const ReNode* node, const char* p)
{
    // Plain characters and second branches continue in this loop; only what must come back to
    // try another way recurses.
    for (;;)
    {
        if (reMatchTooDeep)
            return nullptr;
        if (node == nullptr)
            return p;
        if (!reAnchorsHold(*node, p))
            return nullptr;

        switch (node->kind)
        {
        case ReAlternation:
            if (const char* r = reMatchBranches(node, p))
                return r;
            if (reMatchTooDeep)
                return nullptr;
            node = node->link[1];
            break;
        case RePlus:
            if (reMatchHere(node->link[1], p) == nullptr)
                return nullptr;
            return reMatchStar(node, p);
        case ReStar:
            return reMatchStar(node, p);
        case ReOptional:
            if (const char* r = reMatchHere(node->link[1], p))
                if (const char* r2 = reMatchHere(node->link[0], r))
                    return r2;
            node = node->link[0];
            break;
        default:
            if (!reFits(*node, static_cast<unsigned char>(*p)))
                return nullptr;
            node = node->link[0];
            ++p;
            break;
        }
    }
}

} // namespace

ReNode* reCompile(const char* pattern)
{
    reCursor = pattern;
    reGroupDepth = 0;
    reStartCompiling();
    switch (setjmp(reErrorJump))
    {
    case 0:
        return reParseWholePattern();
    case ReTooDeep:
        reStatus = ReTooDeep;
        break;
    default:
        reStatus = ReSyntaxError;
        break;
    }
    reDiscardCompiledNodes();
    return nullptr;
}

const char* reMatchHere(const ReNode* node, const char* p)
{
    if (reMatchDepth == 0)
        reMatchTooDeep = false;
    if (reMatchTooDeep || reMatchDepth >= reMatchLimit)
    {
        reMatchTooDeep = true;
        return nullptr;
    }
    ++reMatchDepth;
    const char* const r = reMatchSequence(node, p);
    --reMatchDepth;
    return r;
}

int reSearch(const char* pattern, const char* subject, const char** start, const char** end)
{
    ReNode* tree = reCompile(pattern);
    if (tree == nullptr)
        return -1;

    reSubjectStart = subject;
    int result = 0;
    // Anchored at the start, the tree can match nowhere else. Elsewhere the search passes over
    // positions where the anchor character, or the first node's character, is not in place.
    const ReAnchor anchor = reFindAnchor(tree);
    for (const char* p = subject;; ++p)
    {
        if (!tree->bol)
        {
            p = anchor.found ? reNextAnchored(anchor, p) : reNextCandidate(*tree, p);
            if (p == nullptr)
                break;
        }
        const char* const r = reMatchHere(tree, p);
        // A match found while a deeper way could not be tried may not be the first one.
        if (reMatchTooDeep)
        {
            reStatus = ReTooDeep;
            result = -1;
            break;
        }
        if (r != nullptr)
        {
            if (start != nullptr)
                *start = p;
            if (end != nullptr)
                *end = r;
            result = 1;
            break;
        }
        if (*p == '\0' || tree->bol)
            break;
    }

    reFreeTree(tree);
    return result;
}

int reMatch(const char* pattern, const char* subject)
{
    return reSearch(pattern, subject, nullptr, nullptr);
}

const char* reErrorText()
{
    return reMessages[reStatus];
}

void reFreeTree(ReNode* node)
{
    // Along the sequence chain in a loop, so a long pattern does not recurse deeply.
    while (node != nullptr)
    {
        if (node->link[1] != nullptr)
            reFreeTree(node->link[1]);
        ReNode* next = node->link[0];
        reReleaseNode(node);
        node = next;
    }
}
