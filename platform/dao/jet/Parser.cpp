// The recursive-descent parser from the pool's Jet SQL to the syntax tree.
// Sections: token helpers and where a failure points; statements (SELECT,
// UPDATE, DELETE, INSERT); FROM and its joins; expressions, from OR down to a
// column reference.
#include "platform/dao/jet/Parser.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/dao/jet/Errors.h"
#include "platform/dao/jet/Lexer.h"
#include "platform/vb/Ascii.h"

namespace dao::jet::detail {

namespace {

// Words that end an expression or a name list; never read as a bare name.
constexpr std::array kReserved = {"SELECT", "FROM",   "WHERE",  "GROUP", "ORDER",   "HAVING", "UNION",    "AND",
                                  "OR",     "NOT",    "IS",     "IN",    "BETWEEN", "AS",     "ON",       "JOIN",
                                  "LEFT",   "RIGHT",  "INNER",  "OUTER", "SET",     "INTO",   "VALUES",   "BY",
                                  "ASC",    "DESC",   "MOD",    "NULL",  "TRUE",    "FALSE",  "DISTINCT", "DISTINCTROW",
                                  "UPDATE", "DELETE", "INSERT", "ALL",   "XOR",     "LIKE"};

// Linear, case-insensitive scan; a bracketed [Select] never reaches it, because IsName accepts
// every Bracket token.
bool IsReserved(std::string_view word) {
    return std::any_of(kReserved.begin(), kReserved.end(),
                       [&](const char* r) { return vb::AsciiEqualsNoCase(word, r); });
}

// Thrown inside the parser; turned into the engine's error at the top.
struct ParseFailure {
    // Byte offset of the token the parser stopped at; Report maps it back to that token's end.
    size_t pos;
};

class Parser {
public:
    explicit Parser(std::string_view sql) : sql_(sql), toks_(Tokenize(sql)) {}

    // The first word picks the error number kept in kind_, which Report uses for any failure
    // outside an expression; SELECT is only peeked because Core expects the word itself. Errors
    // from the lexer come from the constructor, before this try.
    Statement Statement_() {
        Statement st;
        try {
            if (IsWord("SELECT")) {
                kind_ = err::SyntaxErrorSelect;
                st.kind = StatementKind::Select;
                st.select = Select();
            } else if (AcceptWord("UPDATE")) {
                kind_ = err::SyntaxErrorUpdate;
                Update(st);
            } else if (AcceptWord("DELETE")) {
                // A malformed DELETE reports the SELECT syntax error number.
                kind_ = err::SyntaxErrorSelect;
                Delete(st);
            } else if (AcceptWord("INSERT")) {
                kind_ = err::SyntaxErrorInsert;
                Insert(st);
            } else {
                ThrowStatement(err::InvalidStatement);
            }
            Finish();
        } catch (const ParseFailure& f) {
            Report(f);
        }
        // Reached only on success, since Report never returns; the count is of "?" placeholders
        // read.
        st.parameters = parameters_;
        return st;
    }

    // Setting exprStart_ to 0 makes every failure, trailing text after a whole expression
    // included, quote the criterion from its first byte to the end of the offending token: "TeamID
    // = 12 x" quotes all of "TeamID = 12 x". It also keeps the missing-operator case of Report
    // from applying here.
    ExprPtr Criterion() {
        ExprPtr e;
        try {
            e = TopExpr();
            Finish();
        } catch (const ParseFailure& f) {
            exprStart_ = exprStart_ == kNone ? 0 : exprStart_;
            Report(f);
        }
        return e;
    }

private:
    // Marks exprStart_, lastExprStart_ and lastExprEnd_ as unset.
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Bounds that keep the parser's and the emitter's recursion far from the
    // end of the stack, whatever the text: operators chained in one
    // expression, and parentheses, sub-selects and prefix operators nested.
    static constexpr size_t kMaxOperatorDepth = 500;
    static constexpr size_t kMaxNesting = 128;

    // Counts one level of recursion for as long as it lives: the constructor raises the
    // too-complex error past 128 levels, and the destructor gives the level back on return or
    // while an exception unwinds.
    class Nested {
    public:
        explicit Nested(Parser& p) : p_(p) {
            if (++p_.nesting_ > kMaxNesting) ThrowTooComplex();
        }
        ~Nested() { --p_.nesting_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& p_;
    };

    // ---- token helpers ------------------------------------------------------
    const Token& Peek(size_t ahead = 0) const { return toks_[std::min(at_ + ahead, toks_.size() - 1)]; }
    // Take never moves past the last token, End, just as Peek clamps look-ahead to it, so reading
    // beyond the text keeps seeing End instead of leaving the vector.
    const Token& Take() { return toks_[at_ < toks_.size() - 1 ? at_++ : at_]; }
    bool IsWord(std::string_view w, size_t ahead = 0) const {
        return Peek(ahead).kind == Tok::Word && vb::AsciiEqualsNoCase(Peek(ahead).text, w);
    }
    bool IsSym(std::string_view s, size_t ahead = 0) const {
        return Peek(ahead).kind == Tok::Symbol && Peek(ahead).text == s;
    }
    bool AcceptWord(std::string_view w) {
        if (!IsWord(w)) return false;
        ++at_;
        return true;
    }
    bool AcceptSym(std::string_view s) {
        if (!IsSym(s)) return false;
        ++at_;
        return true;
    }
    void ExpectWord(std::string_view w) {
        if (!AcceptWord(w)) Fail();
    }
    void ExpectSym(std::string_view s) {
        if (!AcceptSym(s)) Fail();
    }
    // Points at the token not yet consumed, the one that did not fit.
    [[noreturn]] void Fail() const { throw ParseFailure{Peek().pos}; }

    // Any number of trailing semicolons is allowed; any other token before End is an error.
    void Finish() {
        while (AcceptSym(";")) {}
        if (Peek().kind != Tok::End) Fail();
    }

    // A failure inside an expression quotes the expression (to the end of the
    // offending token); any other failure is the statement's own error.
    [[noreturn]] void Report(const ParseFailure& f) const {
        // Two operands in a row ("City = 'x' garbage") is Jet's missing operator.
        if (exprStart_ == kNone && at_ == lastExprEnd_ && lastExprStart_ != kNone) {
            // Applies only between expressions, when the cursor sits right after the last whole
            // expression and the next token could begin an operand: "WHERE City = 'x' garbage"
            // quotes "City = 'x' garbage", from that expression's start to the end of the stray
            // token.
            const Tok k = Peek().kind;
            if (k == Tok::Word || k == Tok::Bracket || k == Tok::Number || k == Tok::String)
                ThrowSyntax(sql_.substr(lastExprStart_, Peek().end - lastExprStart_));
        }
        if (exprStart_ != kNone) {
            size_t stop = f.pos;
            // Finds the failing token by its start offset so the quote runs through its end; stop
            // is kept no earlier than the expression's start so the length cannot wrap.
            for (const Token& t : toks_) {
                if (t.pos == f.pos) {
                    stop = t.end;
                    break;
                }
            }
            stop = std::max(stop, exprStart_);
            ThrowSyntax(sql_.substr(exprStart_, stop - exprStart_));
        }
        // Otherwise the number chosen for the statement or clause being read when the failure
        // happened.
        ThrowStatement(kind_);
    }

    // A name: a word that is not a keyword, or a bracketed name.
    bool IsName(size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        // A bracket token is always a name, so [Order] works as a column; a bare word is one only
        // when not reserved, which lets keywords end name lists and aliases.
        return t.kind == Tok::Bracket || (t.kind == Tok::Word && !IsReserved(t.text));
    }
    std::string Name() {
        if (!IsName()) Fail();
        return Take().text;
    }

    // ---- statements ---------------------------------------------------------
    std::shared_ptr<SelectStmt> Select() {
        // Every SELECT, sub-selects included, takes one nesting level.
        Nested guard(*this);
        auto s = std::make_shared<SelectStmt>();
        s->cores.push_back(Core());
        // unionAll gets one flag per UNION, parallel to the cores after the first; ORDER BY is
        // read once after all cores and belongs to the whole union.
        while (AcceptWord("UNION")) {
            s->unionAll.push_back(AcceptWord("ALL"));
            s->cores.push_back(Core());
        }
        if (AcceptWord("ORDER")) {
            ExpectWord("BY");
            do {
                OrderItem o;
                o.expr = TopExpr();
                if (AcceptWord("DESC")) {
                    o.desc = true;
                } else {
                    AcceptWord("ASC");
                }
                s->orderBy.push_back(std::move(o));
            } while (AcceptSym(","));
        }
        return s;
    }

    SelectCore Core() {
        SelectCore c;
        ExpectWord("SELECT");
        // DISTINCTROW is consumed but leaves distinct false; ALL is accepted only when neither
        // DISTINCT word came first.
        if (AcceptWord("DISTINCT")) {
            c.distinct = true;
        } else if (!AcceptWord("DISTINCTROW")) {
            AcceptWord("ALL");
        }
        do {
            c.items.push_back(Item());
        } while (AcceptSym(","));
        if (AcceptWord("FROM")) {
            // Jet names a malformed FROM clause of a SELECT on its own.
            const int32_t outer = kind_;
            if (kind_ == err::SyntaxErrorSelect) kind_ = err::SyntaxErrorFrom;
            c.from = FromList();
            kind_ = outer;
        }
        if (AcceptWord("WHERE")) c.where = TopExpr();
        if (AcceptWord("GROUP")) {
            ExpectWord("BY");
            do {
                c.groupBy.push_back(TopExpr());
            } while (AcceptSym(","));
        }
        if (AcceptWord("HAVING")) c.having = TopExpr();
        return c;
    }

    SelectItem Item() {
        SelectItem item;
        // A lone "*" becomes a Star node spanning that token; "t.*" goes through TopExpr and
        // Reference instead.
        if (IsSym("*")) {
            item.expr = std::make_unique<Expr>();
            item.expr->kind = ExprKind::Star;
            item.expr->begin = Peek().pos;
            item.expr->end = Take().end;
            return item;
        }
        item.expr = TopExpr();
        // Unlike a FROM item, a select item takes an alias only after AS; a bare word after it is
        // left unread and ends in an error or the missing-operator report.
        if (AcceptWord("AS")) item.alias = Name();
        return item;
    }

    void Update(Statement& st) {
        st.kind = StatementKind::Update;
        AcceptWord("DISTINCTROW");
        // The target is one join tree rather than a comma list; DISTINCTROW is accepted and
        // ignored.
        st.source = JoinTree();
        ExpectWord("SET");
        do {
            st.sets.push_back(Assign());
        } while (AcceptSym(","));
        if (AcceptWord("WHERE")) st.where = TopExpr();
    }

    Assignment Assign() {
        Assignment a;
        // "t.Col" and "[t].[Col]" give qualifier t and column Col, while "[t.Col]" is one bracket
        // token and stays a column named "t.Col".
        a.column = Name();
        if (AcceptSym(".")) {
            a.qualifier = std::move(a.column);
            a.column = Name();
        }
        ExpectSym("=");
        a.value = TopExpr();
        return a;
    }

    // DELETE [DISTINCTROW] [t.Col, ... | *] FROM t [WHERE ...]: the field list
    // says nothing about what is deleted (whole rows), so it is read and dropped.
    void Delete(Statement& st) {
        st.kind = StatementKind::Delete;
        AcceptWord("DISTINCTROW");
        if (!IsWord("FROM")) {
            do {
                // Parsed only so that its syntax is checked; the items are discarded.
                Item();
            } while (AcceptSym(","));
        }
        ExpectWord("FROM");
        st.source = JoinTree();
        if (AcceptWord("WHERE")) st.where = TopExpr();
    }

    void Insert(Statement& st) {
        st.kind = StatementKind::Insert;
        ExpectWord("INTO");
        st.table = Name();
        if (AcceptSym("(")) {
            do {
                st.columns.push_back(Name());
            } while (AcceptSym(","));
            ExpectSym(")");
        }
        // Rows come either from a SELECT or from a single VALUES list; only one row can be given.
        if (IsWord("SELECT")) {
            st.select = Select();
            return;
        }
        ExpectWord("VALUES");
        ExpectSym("(");
        do {
            st.values.push_back(TopExpr());
        } while (AcceptSym(","));
        ExpectSym(")");
    }

    // ---- FROM ---------------------------------------------------------------
    std::vector<FromPtr> FromList() {
        std::vector<FromPtr> list;
        do {
            list.push_back(JoinTree());
        } while (AcceptSym(","));
        return list;
    }

    // Looks ahead without consuming unless JOIN is there: "LEFT OUTER JOIN" has n = 2 and moves
    // at_ past three tokens, a bare "JOIN" is inner with n = 0, and OUTER is allowed only after
    // LEFT or RIGHT. On false, type may have changed but nothing was taken.
    bool JoinAhead(JoinType& type) {
        size_t n = 0;
        type = JoinType::Inner;
        if (IsWord("LEFT")) {
            type = JoinType::Left;
            ++n;
        } else if (IsWord("RIGHT")) {
            type = JoinType::Right;
            ++n;
        } else if (IsWord("INNER")) {
            ++n;
        }
        if (n == 1 && type != JoinType::Inner && IsWord("OUTER", n)) ++n;
        if (!IsWord("JOIN", n)) return false;
        at_ += n + 1;
        return true;
    }

    FromPtr JoinTree() {
        FromPtr left = FromPrimary();
        JoinType type;
        // Joins fold to the left: "a JOIN b ON x JOIN c ON y" builds ((a JOIN b) JOIN c), and each
        // join needs its own ON.
        while (JoinAhead(type)) {
            auto j = std::make_unique<FromItem>();
            j->kind = FromItem::Kind::Join;
            j->join = type;
            j->left = std::move(left);
            j->right = FromPrimary();
            ExpectWord("ON");
            j->on = TopExpr();
            left = std::move(j);
        }
        return left;
    }

    FromPtr FromPrimary() {
        Nested guard(*this);
        // A parenthesised SELECT is a derived table that may take an alias; a parenthesised join,
        // nested as Access writes them, is returned as it is and no alias is read after it.
        if (AcceptSym("(")) {
            if (IsWord("SELECT")) {
                auto f = std::make_unique<FromItem>();
                f->kind = FromItem::Kind::Subquery;
                f->sub = Select();
                ExpectSym(")");
                f->alias = Alias();
                return f;
            }
            FromPtr inner = JoinTree();
            ExpectSym(")");
            return inner;
        }
        auto f = std::make_unique<FromItem>();
        f->table = Name();
        f->alias = Alias();
        return f;
    }

    std::string Alias() {
        if (AcceptWord("AS")) return Name();
        // Without AS, a non-reserved word or bracket name right after the table is its alias;
        // keywords such as WHERE or LEFT stop it, and no alias gives the empty string.
        if (IsName()) return Take().text;
        return {};
    }

    // ---- expressions --------------------------------------------------------
    ExprPtr TopExpr() {
        // Only the outermost call records the start, so an error inside nested parts or
        // sub-selects quotes from the start of the enclosing expression; on success the span is
        // kept for the missing-operator report and exprStart_ is cleared.
        const bool outermost = exprStart_ == kNone;
        if (outermost) exprStart_ = Peek().pos;
        ExprPtr e = Or();
        if (outermost) {
            lastExprStart_ = exprStart_;
            lastExprEnd_ = at_;
            exprStart_ = kNone;
        }
        return e;
    }

    ExprPtr MakeBinary(std::string op, ExprPtr a, ExprPtr b) {
        auto e = std::make_unique<Expr>();
        // A node is one deeper than its deeper operand, so "a+b+c+..." grows by one per operator
        // and more than 500 raises the too-complex error before the emitter must recurse that far.
        e->depth = std::max(a->depth, b->depth) + 1;
        if (e->depth > kMaxOperatorDepth) ThrowTooComplex();
        e->kind = ExprKind::Binary;
        e->text = std::move(op);
        e->begin = a->begin;
        e->end = b->end;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    // Precedence from loosest to tightest, one method per level: OR and XOR, AND, NOT,
    // comparisons, &, + and -, MOD, \, * and /, sign, ^, then primaries. Each binary level loops,
    // so its operators associate to the left.
    ExprPtr Or() {
        Nested guard(*this);
        ExprPtr e = And();
        for (;;) {
            if (AcceptWord("OR")) {
                e = MakeBinary("OR", std::move(e), And());
            } else if (AcceptWord("XOR")) {
                e = MakeBinary("XOR", std::move(e), And());
            } else {
                return e;
            }
        }
    }

    ExprPtr And() {
        ExprPtr e = Not();
        while (AcceptWord("AND")) e = MakeBinary("AND", std::move(e), Not());
        return e;
    }

    ExprPtr Not() {
        Nested guard(*this);
        if (IsWord("NOT")) {
            const size_t begin = Take().pos;
            auto e = std::make_unique<Expr>();
            e->kind = ExprKind::Unary;
            e->text = "NOT";
            // NOT recurses into itself, so "NOT NOT x" nests and every NOT counts against the
            // nesting bound.
            e->args.push_back(Not());
            e->begin = begin;
            e->end = e->args[0]->end;
            return e;
        }
        return Comparison();
    }

    ExprPtr Comparison() {
        ExprPtr e = Concat();
        for (;;) {
            static constexpr std::array kOps = {"=", "<>", "<", ">", "<=", ">="};
            const Token& t = Peek();
            // Comparisons loop as well, so "a = b = c" is read as (a = b) = c.
            if (t.kind == Tok::Symbol && std::find(kOps.begin(), kOps.end(), std::string_view(t.text)) != kOps.end()) {
                std::string op = Take().text;
                e = MakeBinary(std::move(op), std::move(e), Concat());
                continue;
            }
            if (AcceptWord("IS")) {
                auto n = Wrap(ExprKind::IsNull, std::move(e));
                n->negated = AcceptWord("NOT");
                ExpectWord("NULL");
                // The node now ends at the NULL token just consumed.
                n->end = toks_[at_ - 1].end;
                e = std::move(n);
                continue;
            }
            // A NOT is taken here only when IN or BETWEEN is the next token after it; otherwise it
            // is left unread.
            const bool negated = IsWord("NOT") && (IsWord("IN", 1) || IsWord("BETWEEN", 1));
            if (negated) ++at_;
            if (AcceptWord("IN")) {
                e = In(std::move(e), negated);
                continue;
            }
            if (AcceptWord("BETWEEN")) {
                auto n = Wrap(ExprKind::Between, std::move(e));
                n->negated = negated;
                // The bounds are read at the & level, below AND, so "x BETWEEN 1 AND 5 AND y" is
                // (x BETWEEN 1 AND 5) AND y.
                n->args.push_back(Concat());
                ExpectWord("AND");
                n->args.push_back(Concat());
                n->end = n->args.back()->end;
                e = std::move(n);
                continue;
            }
            if (negated) Fail();
            return e;
        }
    }

    ExprPtr Wrap(ExprKind kind, ExprPtr inner) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->begin = inner->begin;
        e->end = inner->end;
        e->args.push_back(std::move(inner));
        return e;
    }

    ExprPtr In(ExprPtr left, bool negated) {
        auto e = Wrap(ExprKind::In, std::move(left));
        e->negated = negated;
        ExpectSym("(");
        // Either one sub-select or a list of values, each read at the & level.
        if (IsWord("SELECT")) {
            e->sub = Select();
        } else {
            do {
                e->args.push_back(Concat());
            } while (AcceptSym(","));
        }
        // Set before the check, so on success the node ends at the closing parenthesis.
        e->end = Peek().end;
        ExpectSym(")");
        return e;
    }

    ExprPtr Concat() {
        ExprPtr e = Additive();
        while (AcceptSym("&")) e = MakeBinary("&", std::move(e), Additive());
        return e;
    }

    ExprPtr Additive() {
        ExprPtr e = Modulo();
        for (;;) {
            if (IsSym("+") || IsSym("-")) {
                std::string op = Take().text;
                e = MakeBinary(std::move(op), std::move(e), Modulo());
            } else {
                return e;
            }
        }
    }

    ExprPtr Modulo() {
        ExprPtr e = IntDiv();
        while (AcceptWord("MOD")) e = MakeBinary("MOD", std::move(e), IntDiv());
        return e;
    }

    ExprPtr IntDiv() {
        ExprPtr e = Multiplicative();
        while (AcceptSym("\\")) e = MakeBinary("\\", std::move(e), Multiplicative());
        return e;
    }

    ExprPtr Multiplicative() {
        ExprPtr e = Unary();
        for (;;) {
            if (IsSym("*") || IsSym("/")) {
                std::string op = Take().text;
                e = MakeBinary(std::move(op), std::move(e), Unary());
            } else {
                return e;
            }
        }
    }

    ExprPtr Unary() {
        Nested guard(*this);
        // The sign is read above Power, so "-2^2" is -(2^2).
        if (IsSym("-") || IsSym("+")) {
            const Token& t = Take();
            auto e = std::make_unique<Expr>();
            e->kind = ExprKind::Unary;
            e->text = t.text;
            e->begin = t.pos;
            e->args.push_back(Unary());
            e->end = e->args[0]->end;
            return e;
        }
        return Power();
    }

    ExprPtr Power() {
        ExprPtr e = Primary();
        while (AcceptSym("^")) {
            // The exponent may carry its own sign, so "2^-1" parses; the loop makes "2^3^2" read
            // as (2^3)^2.
            ExprPtr right = (IsSym("-") || IsSym("+")) ? Unary() : Primary();
            e = MakeBinary("^", std::move(e), std::move(right));
        }
        return e;
    }

    ExprPtr Primary() {
        const Token& t = Peek();
        auto e = std::make_unique<Expr>();
        e->begin = t.pos;
        e->end = t.end;
        switch (t.kind) {
            case Tok::Number:
                e->kind = ExprKind::Number;
                e->text = Take().text;
                return e;
            case Tok::String:
                e->kind = ExprKind::String;
                e->text = Take().text;
                return e;
            case Tok::Symbol:
                if (t.text == "(") return Parenthesised();
                if (t.text == "?") {
                    Take();
                    e->kind = ExprKind::Parameter;
                    // Parameters are numbered 1, 2, ... in reading order, which is their order in
                    // the text because the parser only moves forward.
                    e->text = std::to_string(++parameters_);
                    return e;
                }
                Fail();
            case Tok::Word:
                if (AcceptWord("NULL")) {
                    e->kind = ExprKind::Null;
                    return e;
                }
                if (IsWord("TRUE") || IsWord("FALSE")) {
                    e->kind = ExprKind::Boolean;
                    e->boolValue = IsWord("TRUE");
                    ++at_;
                    return e;
                }
                // A word followed by "(" is a call unless reserved, so "IN (" never is; everything
                // else goes to Reference, whose Name rejects reserved words.
                if (IsSym("(", 1) && !IsReserved(t.text)) return Call();
                return Reference();
            case Tok::Bracket: return Reference();
            case Tok::End: break;
        }
        // End of text cannot begin an operand.
        Fail();
    }

    ExprPtr Parenthesised() {
        const size_t begin = Take().pos;
        ExprPtr e;
        if (IsWord("SELECT")) {
            e = std::make_unique<Expr>();
            e->kind = ExprKind::Subquery;
            e->sub = Select();
        } else {
            e = Or();
        }
        // The span is widened to cover the parentheses; reading with Or instead of TopExpr keeps
        // the outer expression's start for error quoting.
        e->begin = begin;
        e->end = Peek().end;
        ExpectSym(")");
        return e;
    }

    ExprPtr Call() {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Call;
        e->begin = Peek().pos;
        e->text = Take().text;
        ExpectSym("(");
        // An empty argument list is allowed, as in Now().
        if (!IsSym(")")) {
            do {
                // A "*" is accepted as any argument, not only in Count.
                if (IsSym("*")) {  // Count(*)
                    auto star = std::make_unique<Expr>();
                    star->kind = ExprKind::Star;
                    star->begin = Peek().pos;
                    star->end = Take().end;
                    e->args.push_back(std::move(star));
                } else {
                    e->args.push_back(Or());
                }
            } while (AcceptSym(","));
        }
        e->end = Peek().end;
        ExpectSym(")");
        return e;
    }

    // name, [name], [a.b], a.b, [a].[b], a.*
    ExprPtr Reference() {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Column;
        e->begin = Peek().pos;
        const bool bracket = Peek().kind == Tok::Bracket;
        e->end = Peek().end;
        e->name = Name();
        // oneBracket marks one bracketed name holding a dot, such as [a.b], and is cleared once an
        // explicit "." qualifier follows.
        e->oneBracket = bracket && e->name.find('.') != std::string::npos;
        if (AcceptSym(".")) {
            e->qualifier = std::move(e->name);
            e->oneBracket = false;
            // end moves to the token after the dot before it is read, so the span covers the name
            // or the "*".
            e->end = Peek().end;
            if (AcceptSym("*")) {
                e->kind = ExprKind::Star;
                return e;
            }
            e->name = Name();
        }
        return e;
    }

    std::string_view sql_;
    std::vector<Token> toks_;
    // Index of the next unread token.
    size_t at_ = 0;
    // Byte offset where the outermost expression being read starts, or kNone between expressions.
    size_t exprStart_ = kNone;
    // Number of Nested guards currently counted.
    size_t nesting_ = 0;
    size_t lastExprStart_ = kNone;  // the last whole expression read, for "missing operator"
    size_t lastExprEnd_ = kNone;    // token index just past it
    // Error number reported for a failure outside any expression.
    int32_t kind_ = err::SyntaxErrorSelect;
    // Count of "?" read so far; also the last number given to one.
    int32_t parameters_ = 0;
};

}  // namespace

// Each call builds a fresh Parser, so counters and error state never carry from one text to the
// next.
Statement ParseStatement(std::string_view sql) { return Parser(sql).Statement_(); }

ExprPtr ParseExpression(std::string_view sql) { return Parser(sql).Criterion(); }

}  // namespace dao::jet::detail
