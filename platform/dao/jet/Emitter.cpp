// Sections: value types and helpers; scopes and name resolution; expressions
// (operators, functions); SELECT (FROM, items, clauses, UNION); UPDATE (one
// table, or over joins as a correlated update); DELETE; INSERT.
#include "platform/dao/jet/Emitter.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/dao/SqlLiteral.h"
#include "platform/dao/jet/Errors.h"
#include "platform/dao/jet/Lexer.h"
#include "platform/vb/Ascii.h"

namespace dao::jet::detail {

namespace {

// ---- value types and helpers ----------------------------------------------

// What the translator knows of an expression's value, enough to choose between
// concatenation and addition, to add case-insensitive collation and to tell
// DAO a result column's type.
enum class VT { Unknown, Null, Bool, Int, Double, Date, Text };

// One translated expression: sql is the SQLite text, type the coarse kind used to choose operators
// and collation, exact a Jet column type carried through unchanged where known, and cond marks
// text that yields SQLite's 1/0 truth, which AsValue rewrites to -1/0 before the value is used as
// a number.
struct Value {
    std::string sql;
    VT type = VT::Unknown;
    JetType exact = JetType::Unknown;  // a column's own type, kept through Min/Max
    bool cond = false;                 // SQLite yields 1/0 (a comparison, And, Is Null ...)
};

// Byte, Integer and Long all collapse to Int, and Text and Memo to Text; Unknown falls out of the
// switch and yields Unknown.
VT FromJet(JetType t) {
    switch (t) {
        case JetType::Boolean: return VT::Bool;
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long: return VT::Int;
        case JetType::Double: return VT::Double;
        case JetType::Date: return VT::Date;
        case JetType::Text:
        case JetType::Memo: return VT::Text;
        case JetType::Unknown: break;
    }
    return VT::Unknown;
}

// The type DAO is told for a result column: an exact column type wins, so Max of a Byte column
// still reports Byte; otherwise Int reports Long, and Bool, Null and Unknown report Unknown
// through the default.
JetType ToJet(const Value& v) {
    if (v.exact != JetType::Unknown) return v.exact;
    switch (v.type) {
        case VT::Int: return JetType::Long;
        case VT::Double: return JetType::Double;
        case VT::Date: return JetType::Date;
        case VT::Text: return JetType::Text;
        default: return JetType::Unknown;
    }
}

// Null counts as numeric so that Null + 1 goes to Arithmetic instead of jet_add; Unknown counts as
// text-like so an untyped ORDER BY term still gets COLLATE NOCASE.
bool IsNumeric(VT t) { return t == VT::Bool || t == VT::Int || t == VT::Double || t == VT::Date || t == VT::Null; }
bool IsTextLike(VT t) { return t == VT::Text || t == VT::Unknown; }

std::string Bracket(std::string_view name) { return "[" + std::string(name) + "]"; }

// A Jet boolean as a value is -1/0; SQLite's truth values are 1/0.
Value AsValue(Value v) {
    // Only condition text is rewritten: ([a] = [b]) becomes (-([a] = [b])), giving -1 when true,
    // typed Bool with cond cleared, so a second call leaves it unchanged.
    if (!v.cond) return v;
    return Value{"(-" + v.sql + ")", VT::Bool, JetType::Unknown, false};
}

// A value written into a column. Jet stores any non-zero number written into
// a Yes/No field as True (-1) and zero as False; SQLite would store the number
// as it is and fail the field's check.
std::string Stored(const Value& v, JetType column) {
    // The value is made a Jet boolean first, so a comparison stored into any column writes -1/0.
    const Value value = AsValue(v);
    // Values already Bool, and any column that is not Yes/No, take the text unchanged; only a
    // non-Bool value bound for a Yes/No column is wrapped, e.g. 5 becomes jet_yesno(5).
    if (column != JetType::Boolean || value.type == VT::Bool) return value.sql;
    return "jet_yesno(" + value.sql + ")";
}

// Marks text whose SQLite result is 1/0, so that AsValue negates it wherever it is used as a
// value.
Value Cond(std::string sql) { return Value{std::move(sql), VT::Bool, JetType::Unknown, true}; }

// A literal, or any chain of + and - signs over one, e.g. -(+3); Not 3 does not count.
bool IsNumberConstant(const Expr& e) {
    if (e.kind == ExprKind::Number) return true;
    return e.kind == ExprKind::Unary && (e.text == "-" || e.text == "+") && IsNumberConstant(*e.args[0]);
}

// A literal with no '.', 'e' or 'E', so 1e3 counts as not whole; for a signed constant the check
// passes down to the operand, and for other kinds IsNumberConstant fails first so args[0] is never
// read.
bool IsIntegerConstant(const Expr& e) {
    if (e.kind == ExprKind::Number) return e.text.find_first_of(".eE") == std::string::npos;
    return IsNumberConstant(e) && IsIntegerConstant(*e.args[0]);
}

// ---- scopes and name resolution -------------------------------------------

struct Source {
    // FindSource matches the Jet text against this name: the alias when one was given, else the
    // table's schema spelling.
    std::string name;      // as the Jet text names it
    // The qualifier written into the SQL; it differs from name when an UPDATE's target is renamed
    // jet_target or its alias is dropped.
    std::string emitName;  // as the SQLite text names it
    // The columns this source offers, with their schema spelling and Jet type.
    std::vector<ResultColumn> columns;
};

// The sources of one SELECT core; outer links the enclosing query's scope so that a correlated
// subquery resolves names of the query around it.
struct Scope {
    std::vector<Source> sources;
    // Lookups walk from this scope outward through these links.
    const Scope* outer = nullptr;
    // ORDER BY of a UNION names result columns only.
    const std::vector<ResultColumn>* results = nullptr;
};

// Linear, case-insensitive search; with repeated names the first one wins.
const ResultColumn* FindColumn(const std::vector<ResultColumn>& cols, std::string_view name) {
    for (const auto& c : cols) {
        if (vb::AsciiEqualsNoCase(c.name, name)) return &c;
    }
    return nullptr;
}

// The innermost scope that has a source of this name wins, so an inner alias hides an outer source
// of the same name.
const Source* FindSource(const Scope* scope, std::string_view name) {
    for (; scope; scope = scope->outer) {
        for (const auto& s : scope->sources) {
            if (vb::AsciiEqualsNoCase(s.name, name)) return &s;
        }
    }
    return nullptr;
}

// The SQL of one SELECT and the result columns, names and Jet types, that it reports to DAO.
struct SelectResult {
    std::string sql;
    std::vector<ResultColumn> columns;
};

// One instance translates one statement or one criterion; unknown names, the criterion flag, the
// renaming fields and the subquery counter are shared state across every nested SELECT it emits.
class Emitter {
public:
    explicit Emitter(const SchemaInfo& schema) : schema_(schema) {}

    // Unknown names are collected during emission and checked only once at the end, so the error
    // reports how many distinct names nothing answered to; SELECT and DELETE use the same text for
    // sqlOrIgnore, while UPDATE and INSERT build an OR IGNORE form.
    Emitted Statement_(const Statement& st) {
        Emitted out;
        switch (st.kind) {
            case StatementKind::Select: {
                SelectResult r = Select(*st.select, nullptr);
                out.sql = std::move(r.sql);
                out.columns = std::move(r.columns);
                out.sqlOrIgnore = out.sql;
                break;
            }
            case StatementKind::Update: Update(st, out); break;
            case StatementKind::Delete: Delete(st, out); break;
            case StatementKind::Insert: Insert(st, out); break;
        }
        CheckUnknownNames();
        return out;
    }

    // A filter over an existing result set: one nameless source holds the given columns, and
    // criterion_ makes each column emit bare, as [c], and each "?" count as an unknown name.
    std::string Criterion(const Expr& e, const std::vector<ResultColumn>& columns) {
        Scope scope;
        scope.sources.push_back(Source{"", "", columns});
        criterion_ = true;
        Value v = Expression(e, scope);
        CheckUnknownNames();
        return v.sql;
    }

private:
    void CheckUnknownNames() const {
        // Names are kept upper-cased, so [Foo] and [FOO] together count as one.
        if (!unknown_.empty()) ThrowTooFewParameters(static_cast<int>(unknown_.size()));
    }

    // Returns NULL so emission can go on and collect every unknown name before the statement
    // fails.
    Value Unknown(const std::string& name) {
        std::string key = vb::AsciiUpper(name);
        unknown_.insert(key);
        return Value{"NULL", VT::Null, JetType::Unknown, false};
    }

    Value ColumnOf(const Source& s, const ResultColumn& c) const {
        // The column's stored spelling is emitted, not the text's, e.g. [orders].[Total] for
        // orders.total; a criterion has no qualifier to write.
        std::string sql = criterion_ ? Bracket(c.name) : Bracket(s.emitName) + "." + Bracket(c.name);
        return Value{std::move(sql), FromJet(c.type), c.type, false};
    }

    // [a.b] is one name unless a names a source in scope: then it is a.b.
    Value Column(const Expr& e, const Scope& scope) {
        // E.g. [Orders.Total] resolves as Orders.Total when a source named Orders is in scope;
        // otherwise the whole bracketed text is one column name.
        if (e.oneBracket) {
            const size_t dot = e.name.find('.');
            const std::string q = e.name.substr(0, dot);
            if (FindSource(&scope, q)) return Qualified(q, e.name.substr(dot + 1), scope);
        }
        if (!e.qualifier.empty()) return Qualified(e.qualifier, e.name, scope);
        return Unqualified(e.name, scope);
    }

    Value Qualified(const std::string& q, const std::string& name, const Scope& scope) {
        const Source* s = FindSource(&scope, q);
        // A missing source and a missing column are both recorded under the full "q.name".
        if (!s) return Unknown(q + "." + name);
        const ResultColumn* c = FindColumn(s->columns, name);
        if (!c) return Unknown(q + "." + name);
        return ColumnOf(*s, *c);
    }

    Value Unqualified(const std::string& name, const Scope& scope) {
        // Scopes are tried from inner to outer, so an inner column hides an outer one of the same
        // name without error.
        for (const Scope* sc = &scope; sc; sc = sc->outer) {
            // A scope with results (ORDER BY of a UNION) offers only result names; its sources are
            // skipped and a miss goes on to the next scope.
            if (sc->results) {
                if (const ResultColumn* c = FindColumn(*sc->results, name))
                    return Value{Bracket(c->name), FromJet(c->type), c->type, false};
                continue;
            }
            const Source* found = nullptr;
            const ResultColumn* col = nullptr;
            for (const auto& s : sc->sources) {
                if (const ResultColumn* c = FindColumn(s.columns, name)) {
                    // Two sources of the same scope offering this name make it ambiguous, even if
                    // later scopes would also match.
                    if (found) ThrowAmbiguous(name);
                    found = &s;
                    col = c;
                }
            }
            if (found) return ColumnOf(*found, *col);
        }
        return Unknown(name);
    }

    // ---- expressions -------------------------------------------------------

    Value Expression(const Expr& e, const Scope& scope) {
        switch (e.kind) {
            case ExprKind::Number: {
                // The literal's text is kept as written; 12 is Int, 1.5 and 2E3 are Double.
                const bool integer = e.text.find_first_of(".eE") == std::string::npos;
                return Value{e.text, integer ? VT::Int : VT::Double, JetType::Unknown, false};
            }
            // sql::Text writes the value as an SQL string literal; it is typed Text, so
            // comparisons with it use NOCASE.
            case ExprKind::String: return Value{sql::Text(e.text), VT::Text, JetType::Unknown, false};
            case ExprKind::Null: return Value{"NULL", VT::Null, JetType::Unknown, false};
            case ExprKind::Boolean: return Value{sql::Boolean(e.boolValue), VT::Bool, JetType::Unknown, false};
            // Numbered, so that a value written twice (an UPDATE over joins
            // repeats its WHERE) is bound once. A criterion has no values to
            // bind: there it is a name nothing answers to.
            case ExprKind::Parameter:
                if (criterion_) return Unknown("?" + e.text);
                return Value{"?" + e.text, VT::Unknown, JetType::Unknown, false};
            case ExprKind::Column: return Column(e, scope);
            // A * is valid only as a select item or in Count(*), both handled before reaching
            // here.
            case ExprKind::Star: ThrowSyntax("*");
            case ExprKind::Unary: return Unary(e, scope);
            case ExprKind::Binary: return Binary(e, scope);
            case ExprKind::Call: return Call(e, scope);
            case ExprKind::IsNull: {
                // AsValue keeps a Jet boolean's -1/0 form as the tested value; the result itself
                // is a 1/0 condition.
                Value a = AsValue(Expression(*e.args[0], scope));
                return Cond("(" + a.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)"));
            }
            case ExprKind::In: return In(e, scope);
            case ExprKind::Between: {
                Value a = AsValue(Expression(*e.args[0], scope));
                Value lo = AsValue(Expression(*e.args[1], scope));
                Value hi = AsValue(Expression(*e.args[2], scope));
                // One text operand among the three makes the range case-insensitive, e.g.
                // ([t].[Name] COLLATE NOCASE BETWEEN 'a' AND 'm').
                const bool text = a.type == VT::Text || lo.type == VT::Text || hi.type == VT::Text;
                return Cond("(" + a.sql + (text ? " COLLATE NOCASE" : "") + (e.negated ? " NOT" : "") + " BETWEEN " +
                            lo.sql + " AND " + hi.sql + ")");
            }
            case ExprKind::Subquery: {
                // The subquery is scoped under the current one, so it may be correlated.
                SelectResult r = Select(*e.sub, &scope);
                Value v{"(" + r.sql + ")", VT::Unknown, JetType::Unknown, false};
                // The value takes the first result column's type; a subquery reporting no columns
                // stays Unknown.
                if (!r.columns.empty()) {
                    v.exact = r.columns[0].type;
                    v.type = FromJet(v.exact);
                }
                return v;
            }
        }
        ThrowSyntax("");
    }

    Value Unary(const Expr& e, const Scope& scope) {
        // Not works on the raw truth value, so Not of a comparison stays a 1/0 condition.
        Value a = Expression(*e.args[0], scope);
        if (e.text == "NOT") return Cond("(NOT " + a.sql + ")");
        a = AsValue(std::move(a));
        if (e.text == "+") return a;
        // A negated Jet boolean is no longer one: -(-1) is 1, so the result is typed Int.
        VT t = a.type == VT::Bool ? VT::Int : a.type;
        return Value{"(-" + a.sql + ")", t, JetType::Unknown, false};
    }

    Value Binary(const Expr& e, const Scope& scope) {
        const std::string& op = e.text;
        if (op == "&") return Concat(e, scope);
        // And and Or take their operands raw, because SQLite treats any non-zero, including -1, as
        // true.
        if (op == "AND" || op == "OR") {
            Value a = Expression(*e.args[0], scope);
            Value b = Expression(*e.args[1], scope);
            return Cond("(" + a.sql + " " + op + " " + b.sql + ")");
        }
        if (op == "XOR") {
            Value a = Expression(*e.args[0], scope);
            Value b = Expression(*e.args[1], scope);
            // Each side is normalised to 1/0 before comparing, so -1 Xor 1 is false; a Null side
            // takes ELSE 0 and counts as false.
            return Cond("((CASE WHEN " + a.sql + " THEN 1 ELSE 0 END) <> (CASE WHEN " + b.sql + " THEN 1 ELSE 0 END))");
        }
        // Every remaining operator works on values, so a comparison used as an operand is seen as
        // -1/0.
        Value a = AsValue(Expression(*e.args[0], scope));
        Value b = AsValue(Expression(*e.args[1], scope));
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            // Called for both sides, since the constant may be on either.
            UnindexedYesNo(*e.args[0], *e.args[1], a);
            UnindexedYesNo(*e.args[1], *e.args[0], b);
            // Jet compares text without regard to case.
            const bool text = a.type == VT::Text || b.type == VT::Text;
            // A postfix COLLATE on either operand sets the comparison's collation in SQLite.
            return Cond("(" + a.sql + " " + op + " " + b.sql + (text ? " COLLATE NOCASE" : "") + ")");
        }
        if (op == "+") return Plus(a, b);
        if (op == "-" || op == "*") return Arithmetic(op, a, b);
        if (op == "/") return Value{"jet_div(" + a.sql + ", " + b.sql + ")", VT::Double, JetType::Unknown, false};
        if (op == "\\") return Value{"jet_idiv(" + a.sql + ", " + b.sql + ")", VT::Int, JetType::Unknown, false};
        if (op == "MOD") return Value{"jet_mod(" + a.sql + ", " + b.sql + ")", VT::Int, JetType::Unknown, false};
        if (op == "^") return Value{"jet_pow(" + a.sql + ", " + b.sql + ")", VT::Double, JetType::Unknown, false};
        ThrowSyntax(op);
    }

    // A Yes/No column compared with a constant is written +[column], which
    // SQLite never looks up through an index: two values never narrow a
    // search, and such a term can turn the planner from a covering index to
    // one that reads every row (the pool ledger's payments of the week).
    static void UnindexedYesNo(const Expr& column, const Expr& other, Value& v) {
        // Applies only to a bare column reference whose exact type is Boolean, against a possibly
        // signed number or a True/False literal, e.g. [t].[Paid] = -1 emits +[t].[Paid] = -1.
        const bool constant = IsNumberConstant(other) || other.kind == ExprKind::Boolean;
        if (column.kind == ExprKind::Column && v.exact == JetType::Boolean && constant) v.sql = "+" + v.sql;
    }

    // Text + text concatenates (Null propagating, as || does); numbers add; a
    // mix the binder cannot tell apart is left to jet_add at run time.
    Value Plus(const Value& a, const Value& b) {
        // E.g. 'a' + 'b' gives ('a' || 'b'); an Int plus a Null goes to Arithmetic; a Text column
        // plus 1, or a parameter (Unknown) plus 1, goes to jet_add.
        if (a.type == VT::Text && b.type == VT::Text)
            return Value{"(" + a.sql + " || " + b.sql + ")", VT::Text, JetType::Unknown, false};
        if (IsNumeric(a.type) && IsNumeric(b.type)) return Arithmetic("+", a, b);
        return Value{"jet_add(" + a.sql + ", " + b.sql + ")", VT::Unknown, JetType::Unknown, false};
    }

    Value Arithmetic(const std::string& op, const Value& a, const Value& b) {
        VT t = VT::Unknown;
        // Bool and Null count as whole numbers, so Int + Bool or Int + Null is Int.
        auto whole = [](VT v) { return v == VT::Int || v == VT::Bool || v == VT::Null; };
        if (whole(a.type) && whole(b.type)) {
            t = VT::Int;
        } else if (op != "*" && (a.type == VT::Date) != (b.type == VT::Date) && IsNumeric(a.type) &&
                   IsNumeric(b.type)) {
            // Exactly one Date side under + or - gives a Date, e.g. a date + 1; date - date has
            // two Date sides and is typed Double.
            t = VT::Date;
        } else if (IsNumeric(a.type) && IsNumeric(b.type)) {
            // Any other numeric mix, such as a date times 2, is Double; a non-numeric side leaves
            // the type Unknown.
            t = VT::Double;
        }
        return Value{"(" + a.sql + " " + op + " " + b.sql + ")", t, JetType::Unknown, false};
    }

    // a & b & c becomes one jet_cat call (Null counts as "", numbers print as
    // Jet prints them); SQLite's || would turn the whole text Null and binds
    // tighter than arithmetic.
    Value Concat(const Expr& e, const Scope& scope) {
        std::vector<const Expr*> parts;
        // Nested & on either side, parenthesised or not, is flattened into one list in written
        // order: ((a & b) & c) gives parts a, b, c.
        std::function<void(const Expr&)> collect = [&](const Expr& x) {
            if (x.kind == ExprKind::Binary && x.text == "&") {
                collect(*x.args[0]);
                collect(*x.args[1]);
            } else {
                parts.push_back(&x);
            }
        };
        collect(e);
        std::vector<std::string> sqls;
        for (const Expr* p : parts) {
            // AsValue makes a condition join the text as -1/0.
            Value v = AsValue(Expression(*p, scope));
            // A date joins a text as the run-time writes a date, not as its serial.
            sqls.push_back(v.type == VT::Date ? "jet_format(" + v.sql + ", '', 1)" : v.sql);
        }
        // Typed Text even when every part is Null.
        return Value{CatCall(sqls, 0, sqls.size()), VT::Text, JetType::Unknown, false};
    }

    // SQLite allows at most 127 arguments to a function: long chains nest.
    static std::string CatCall(const std::vector<std::string>& sqls, size_t from, size_t to) {
        // 100 stays below SQLite's limit of 127; a range of at most 100 parts is one flat call,
        // and a longer one becomes one nested call per 100, e.g. 250 parts give
        // jet_cat(jet_cat(0..99), jet_cat(100..199), jet_cat(200..249)).
        constexpr size_t kMaxArgs = 100;
        std::string out = "jet_cat(";
        for (size_t i = from; i < to; i += kMaxArgs) {
            if (i > from) out += ", ";
            const size_t stop = std::min(to, i + kMaxArgs);
            if (to - from <= kMaxArgs) {
                for (size_t k = i; k < stop; ++k) out += (k > i ? ", " : "") + sqls[k];
            } else {
                out += CatCall(sqls, i, stop);
            }
        }
        return out + ")";
    }

    Value In(const Expr& e, const Scope& scope) {
        // args[0] is the tested value and args[1..] the list; a text value on either side makes
        // the match case-insensitive.
        Value a = AsValue(Expression(*e.args[0], scope));
        std::string list;
        bool text = a.type == VT::Text;
        if (e.sub) {
            // Scoped under the current query, so the subquery may be correlated; its first
            // column's type decides the collation.
            SelectResult r = Select(*e.sub, &scope);
            list = r.sql;
            if (!r.columns.empty() && FromJet(r.columns[0].type) == VT::Text) text = true;
        } else {
            for (size_t i = 1; i < e.args.size(); ++i) {
                Value v = AsValue(Expression(*e.args[i], scope));
                if (v.type == VT::Text) text = true;
                list += (i > 1 ? ", " : "") + v.sql;
            }
        }
        return Cond("(" + a.sql + (text ? " COLLATE NOCASE" : "") + (e.negated ? " NOT IN (" : " IN (") + list + "))");
    }

    // ---- functions ---------------------------------------------------------

    std::vector<Value> Args(const Expr& e, const Scope& scope, size_t min, size_t max) {
        // The count is checked before any argument is emitted; a * argument is a syntax error here
        // because Count(*) is handled before Args is reached.
        if (e.args.size() < min || e.args.size() > max) ThrowWrongArgumentCount(e.text);
        std::vector<Value> out;
        for (const auto& a : e.args) {
            if (a->kind == ExprKind::Star) ThrowSyntax(e.text + "(*)");
            out.push_back(AsValue(Expression(*a, scope)));
        }
        return out;
    }

    // Writes name(arg, ...) from arguments already emitted; the result is never a condition.
    static Value Fn(std::string name, const std::vector<Value>& args, VT type, JetType exact = JetType::Unknown) {
        std::string sql = name + "(";
        for (size_t i = 0; i < args.size(); ++i) sql += (i ? ", " : "") + args[i].sql;
        return Value{sql + ")", type, exact, false};
    }

    Value Call(const Expr& e, const Scope& scope) {
        // Function names match case-insensitively; any name not listed below is an undefined
        // function.
        const std::string fn = vb::AsciiUpper(e.text);
        if (fn == "IIF") return IIf(e, scope);
        if (fn == "ISNULL") {
            auto a = Args(e, scope, 1, 1);
            // A condition, so IsNull(x) used as a value becomes -1/0.
            return Cond("(" + a[0].sql + " IS NULL)");
        }
        // Only a lone * makes count(*); Count with two arguments reaches Aggregate and fails its
        // count check there.
        if (fn == "COUNT" && e.args.size() == 1 && e.args[0]->kind == ExprKind::Star)
            return Value{"count(*)", VT::Int, JetType::Unknown, false};
        if (fn == "SUM" || fn == "AVG" || fn == "MIN" || fn == "MAX" || fn == "COUNT") return Aggregate(fn, e, scope);
        if (fn == "FORMAT") return Format(e, scope);
        if (fn == "TRIM" || fn == "LTRIM" || fn == "RTRIM") {
            auto a = Args(e, scope, 1, 1);
            std::string name = fn == "TRIM" ? "trim" : fn == "LTRIM" ? "ltrim" : "rtrim";
            // Only spaces are stripped, whatever other whitespace the text holds.
            return Value{name + "(" + a[0].sql + ", ' ')", VT::Text, JetType::Unknown, false};
        }
        if (fn == "INT") {
            auto a = Args(e, scope, 1, 1);
            // An Int argument stays Int; anything else, including Text or Unknown, is typed
            // Double.
            return Fn("jet_int", a, a[0].type == VT::Int ? VT::Int : VT::Double);
        }
        if (fn == "CHR") return Fn("jet_chr", Args(e, scope, 1, 1), VT::Text);
        if (fn == "STR") return Fn("jet_str", Args(e, scope, 1, 1), VT::Text);
        if (fn == "HOUR") return Fn("jet_hour", Args(e, scope, 1, 1), VT::Int);
        if (fn == "MINUTE") return Fn("jet_minute", Args(e, scope, 1, 1), VT::Int);
        // The only function here that reports an exact type, so a TimeValue result column reports
        // Date.
        if (fn == "TIMEVALUE") return Fn("jet_timevalue", Args(e, scope, 1, 1), VT::Date, JetType::Date);
        ThrowUndefinedFunction(e.text);
    }

    // IIf(c, a, b): CASE treats Null and 0 as false, any other number as
    // true, as Jet does.
    Value IIf(const Expr& e, const Scope& scope) {
        // The condition is left raw, since CASE tests truth itself; both branches are made values.
        if (e.args.size() != 3) ThrowWrongArgumentCount(e.text);
        Value c = Expression(*e.args[0], scope);
        Value a = AsValue(Expression(*e.args[1], scope));
        Value b = AsValue(Expression(*e.args[2], scope));
        Value v{"(CASE WHEN " + c.sql + " THEN " + a.sql + " ELSE " + b.sql + " END)", VT::Unknown, JetType::Unknown,
                false};
        // Equal types, or a Null else-branch, take the then-branch type; a Null then-branch takes
        // the else type.
        if (a.type == b.type || b.type == VT::Null) {
            v.type = a.type;
        } else if (a.type == VT::Null) {
            v.type = b.type;
        } else if (IsNumeric(a.type) && IsNumeric(b.type) && a.type != VT::Date && b.type != VT::Date) {
            v.type = (a.type == VT::Double || b.type == VT::Double) ? VT::Double : VT::Int;
        }
        // An exact type survives only when both branches share it, e.g. two Byte columns.
        if (a.exact == b.exact) v.exact = a.exact;
        return v;
    }

    Value Aggregate(const std::string& fn, const Expr& e, const Scope& scope) {
        // Every aggregate takes exactly one argument; Count(*) never gets here.
        auto a = Args(e, scope, 1, 1);
        const std::string name = fn == "SUM"   ? "sum"
                                 : fn == "AVG" ? "avg"
                                 : fn == "MIN" ? "min"
                                 : fn == "MAX" ? "max"
                                               : "count";
        if (fn == "COUNT") return Fn(name, a, VT::Int);
        if (fn == "AVG") return Fn(name, a, VT::Double);
        if (fn == "SUM") {
            // Sum of Int or Bool is Int (a Yes/No column sums its -1s), of Double or Date is
            // Double; other argument types leave the sum Unknown.
            VT t = a[0].type == VT::Int || a[0].type == VT::Bool      ? VT::Int
                   : a[0].type == VT::Double || a[0].type == VT::Date ? VT::Double
                                                                      : VT::Unknown;
            return Fn(name, a, t);
        }
        // Min and Max keep the column's type: Min of a date is a date.
        return Fn(name, a, a[0].type, a[0].exact);
    }

    // Format(x, pattern): a date-typed argument is formatted as a date serial
    // whatever the pattern; otherwise the function decides by the value.
    Value Format(const Expr& e, const Scope& scope) {
        // E.g. Format(d) with d a date emits jet_format([t].[d], '', 1): the pattern defaults to
        // '' and a Date-typed argument gets the extra 1, the same marker Concat writes for dates.
        auto a = Args(e, scope, 1, 2);
        if (a.size() == 1) a.push_back(Value{"''", VT::Text, JetType::Unknown, false});
        if (a[0].type == VT::Date) a.push_back(Value{"1", VT::Int, JetType::Unknown, false});
        return Fn("jet_format", a, VT::Text);
    }

    // ---- SELECT ------------------------------------------------------------

    SelectResult Select(const SelectStmt& s, const Scope* outer) {
        // The column types of an INSERT are for this SELECT's items only.
        const std::vector<JetType>* insertTypes = std::exchange(insertTypes_, nullptr);
        // The INSERT column types were taken and cleared just above, so every core of this UNION
        // uses them while nested SELECTs reached from inside a core see none.
        SelectResult out;
        std::vector<Scope> scopes;
        // Reserved so each emplaced Scope keeps its address: nested subqueries hold it as their
        // outer scope and ORDER BY uses scopes.front().
        scopes.reserve(s.cores.size());
        for (size_t i = 0; i < s.cores.size(); ++i) {
            if (i > 0) out.sql += s.unionAll[i - 1] ? " UNION ALL " : " UNION ";
            // A core removes duplicates when it is DISTINCT, follows a plain UNION, or is the
            // first core before one; e.g. A UNION ALL B UNION C marks only C. Items use this to
            // decide collation.
            const bool dedupe = s.cores[i].distinct || (i > 0 && !s.unionAll[i - 1]) ||
                                (i == 0 && s.cores.size() > 1 && !s.unionAll[0]);
            scopes.emplace_back();
            scopes.back().outer = outer;
            SelectResult core = Core(s.cores[i], scopes.back(), dedupe, insertTypes);
            out.sql += core.sql;
            // The first core names the result columns; later cores must only match their count.
            if (i == 0) {
                out.columns = std::move(core.columns);
            } else if (core.columns.size() != out.columns.size()) {
                ThrowUnionColumnCount();
            }
        }
        if (!s.orderBy.empty()) {
            // Only result names are visible through this scope: no sources and no outer link.
            Scope unionScope;
            unionScope.results = &out.columns;
            // A single SELECT orders by its own sources, with select-list aliases as a fallback; a
            // UNION orders by result names only.
            const Scope& scope = s.cores.size() > 1 ? unionScope : scopes.front();
            out.sql += " ORDER BY ";
            for (size_t i = 0; i < s.orderBy.size(); ++i) {
                const OrderItem& o = s.orderBy[i];
                out.sql += (i ? ", " : "") + OrderTerm(*o.expr, scope, &out.columns) + (o.desc ? " DESC" : "");
            }
        }
        return out;
    }

    // ORDER BY and GROUP BY terms: a number is a constant to Jet, never a
    // column position; text terms order without regard to case.
    std::string OrderTerm(const Expr& e, const Scope& scope, const std::vector<ResultColumn>* aliases) {
        // Cast so SQLite does not take ORDER BY 2 as a column position: 2 gives CAST(2 AS
        // INTEGER), 1.5 gives CAST(1.5 AS REAL), -1 gives CAST((-1) AS INTEGER).
        if (IsNumberConstant(e)) {
            Value v = Expression(e, scope);
            return "CAST(" + v.sql + (IsIntegerConstant(e) ? " AS INTEGER)" : " AS REAL)");
        }
        Value v;
        // A select-list alias is used only for a bare, unqualified name that no source column in
        // any scope answers to, so a source column always wins over an alias of the same name.
        if (aliases && e.kind == ExprKind::Column && e.qualifier.empty() && !e.oneBracket &&
            !Resolvable(e.name, scope) && FindColumn(*aliases, e.name)) {
            const ResultColumn* c = FindColumn(*aliases, e.name);
            v = Value{Bracket(c->name), FromJet(c->type), c->type, false};
        } else {
            v = AsValue(Expression(e, scope));
        }
        // Text and Unknown terms order without regard to case.
        return v.sql + (IsTextLike(v.type) ? " COLLATE NOCASE" : "");
    }

    // True when any scope, inner or outer, has a result or source column of this name; unlike
    // Unqualified it never reports ambiguity.
    static bool Resolvable(const std::string& name, const Scope& scope) {
        for (const Scope* sc = &scope; sc; sc = sc->outer) {
            if (sc->results && FindColumn(*sc->results, name)) return true;
            for (const auto& s : sc->sources) {
                if (FindColumn(s.columns, name)) return true;
            }
        }
        return false;
    }

    // FROM is emitted first because it fills scope.sources, which the items, WHERE, GROUP BY and
    // HAVING all resolve against.
    SelectResult Core(const SelectCore& c, Scope& scope, bool dedupe, const std::vector<JetType>* insertTypes) {
        std::string from;
        for (size_t i = 0; i < c.from.size(); ++i) from += (i ? ", " : "") + From(*c.from[i], scope);

        SelectResult out;
        std::vector<std::string> itemSql;
        Items(c, scope, dedupe, insertTypes, itemSql, out.columns);

        out.sql = c.distinct ? "SELECT DISTINCT " : "SELECT ";
        for (size_t i = 0; i < itemSql.size(); ++i) out.sql += (i ? ", " : "") + itemSql[i];
        if (!from.empty()) out.sql += " FROM " + from;
        if (c.where) out.sql += " WHERE " + Expression(*c.where, scope).sql;
        if (!c.groupBy.empty()) {
            out.sql += " GROUP BY ";
            for (size_t i = 0; i < c.groupBy.size(); ++i)
                out.sql += (i ? ", " : "") + OrderTerm(*c.groupBy[i], scope, nullptr);
        }
        if (c.having) out.sql += " HAVING " + Expression(*c.having, scope).sql;
        return out;
    }

    // A select item held until every name is known, because repeated bare column names are renamed
    // only after the whole list is seen.
    struct PendingItem {
        Value value;
        std::string name;
        std::string qualifiedName;  // "src.col" for a bare column whose name repeats
        bool plainColumn = false;
        bool aliased = false;
    };

    // The select list; an INSERT's SELECT writes its items as `insertTypes` store them.
    void Items(const SelectCore& c, const Scope& scope, bool dedupe, const std::vector<JetType>* insertTypes,
               std::vector<std::string>& sql, std::vector<ResultColumn>& columns) {
        std::vector<PendingItem> items;
        // Unaliased computed items are named Expr1000, Expr1001 and so on, counting afresh in each
        // core.
        int exprNumber = kFirstExprNumber;
        for (const auto& item : c.items) {
            const Expr& e = *item.expr;
            if (e.kind == ExprKind::Star) {
                // * expands in place, keeping the written order of items.
                Star(e, scope, items);
                continue;
            }
            PendingItem p;
            // The expression is emitted before BareName runs, so an ambiguous bare column has
            // already failed there.
            p.value = AsValue(Expression(e, scope));
            p.aliased = !item.alias.empty();
            p.plainColumn = e.kind == ExprKind::Column;
            if (p.aliased) {
                p.name = item.alias;
            } else if (p.plainColumn) {
                p.name = BareName(e, scope, p.qualifiedName);
            } else {
                p.name = "Expr" + std::to_string(exprNumber++);
            }
            items.push_back(std::move(p));
        }
        NameRepeatedColumns(items);
        // With a count mismatch the items are written unconverted, and Insert then throws
        // ValueCountMismatch.
        if (insertTypes && insertTypes->size() != items.size()) insertTypes = nullptr;  // refused by the caller
        for (size_t i = 0; i < items.size(); ++i) {
            const PendingItem& p = items[i];
            // In a deduplicating core a computed text item gets NOCASE so duplicates differing
            // only in case collapse; plain columns are emitted without it.
            const bool collate = dedupe && !p.plainColumn && p.value.type == VT::Text;
            // Each item is written as the target column will store it, e.g. a number bound for a
            // Yes/No field goes through jet_yesno.
            const std::string value = insertTypes ? Stored(p.value, (*insertTypes)[i]) : p.value.sql;
            sql.push_back(value + (collate ? " COLLATE NOCASE" : "") + " AS " + Bracket(p.name));
            // The reported type comes from the value as emitted, before Stored's conversion.
            columns.push_back(ResultColumn{p.name, ToJet(p.value)});
        }
    }

    static constexpr int kFirstExprNumber = 1000;

    // Searches only this core's sources and returns the column's schema spelling, filling
    // qualified with "source.column"; an outer or unknown column keeps its written name and leaves
    // qualified empty.
    std::string BareName(const Expr& e, const Scope& scope, std::string& qualified) const {
        std::string q = e.qualifier, name = e.name;
        if (e.oneBracket) {
            const size_t dot = e.name.find('.');
            if (FindSource(&scope, e.name.substr(0, dot))) {
                q = e.name.substr(0, dot);
                name = e.name.substr(dot + 1);
            }
        }
        for (const auto& s : scope.sources) {
            // Unqualified, the first source with that column is taken; qualified, the source must
            // carry that name.
            if (q.empty() ? FindColumn(s.columns, name) != nullptr : vb::AsciiEqualsNoCase(s.name, q)) {
                if (const ResultColumn* col = FindColumn(s.columns, name)) {
                    qualified = s.name + "." + col->name;
                    return col->name;
                }
            }
        }
        return name;
    }

    // Jet names two result columns of the same name by their sources.
    static void NameRepeatedColumns(std::vector<PendingItem>& items) {
        // Counts unaliased plain columns by case-insensitive name; E.g. SELECT a.ID, b.ID names
        // them [a.ID] and [b.ID], while SELECT a.ID, b.ID AS ID keeps both named ID since the
        // aliased one is not counted.
        std::map<std::string, int> seen;
        for (const auto& p : items) {
            if (!p.aliased && p.plainColumn) ++seen[vb::AsciiUpper(p.name)];
        }
        for (auto& p : items) {
            // Items without a qualified name, such as outer columns, keep their name even when it
            // repeats.
            if (!p.aliased && p.plainColumn && seen[vb::AsciiUpper(p.name)] > 1 && !p.qualifiedName.empty())
                p.name = p.qualifiedName;
        }
    }

    void Star(const Expr& e, const Scope& scope, std::vector<PendingItem>& items) {
        // Only this core's sources are searched; outer queries' sources never expand.
        const bool matched = std::any_of(scope.sources.begin(), scope.sources.end(), [&](const Source& s) {
            return e.qualifier.empty() || vb::AsciiEqualsNoCase(s.name, e.qualifier);
        });
        if (!matched) {
            // A bare * with no FROM has nothing to expand.
            if (e.qualifier.empty()) ThrowNoInputTable();
            // An unknown q.* is recorded, expands to nothing, and fails only when the statement
            // ends.
            Unknown(e.qualifier + ".*");
        }
        // Columns expand in FROM order and each source's column order, each marked plain so
        // repeated names are renamed by source.
        for (const auto& s : scope.sources) {
            if (!e.qualifier.empty() && !vb::AsciiEqualsNoCase(s.name, e.qualifier)) continue;
            for (const auto& col : s.columns) {
                PendingItem p;
                p.value = ColumnOf(s, col);
                p.name = col.name;
                p.qualifiedName = s.name + "." + col.name;
                p.plainColumn = true;
                items.push_back(std::move(p));
            }
        }
    }

    // ---- FROM --------------------------------------------------------------

    std::string From(const FromItem& f, Scope& scope) {
        switch (f.kind) {
            case FromItem::Kind::Table: return Table(f, scope);
            case FromItem::Kind::Subquery: {
                // Resolved against the enclosing query's scope, not the current one, so a derived
                // table cannot see sibling sources of its own FROM.
                SelectResult r = Select(*f.sub, scope.outer);
                // Unaliased derived tables are named Query1, Query2 and so on, counting across the
                // whole statement.
                const std::string alias = f.alias.empty() ? "Query" + std::to_string(++subqueryNumber_) : f.alias;
                scope.sources.push_back(Source{alias, alias, r.columns});
                return "(" + r.sql + ") AS " + Bracket(alias);
            }
            case FromItem::Kind::Join: return Join(f, scope);
        }
        return {};
    }

    std::string Table(const FromItem& f, Scope& scope) {
        // The schema lookup gives the stored table name; the source answers to its alias, or else
        // to that name.
        const TableInfo* t = schema_.FindTable(f.table);
        if (!t) ThrowUnknownTable(f.table);
        Source s;
        s.name = f.alias.empty() ? t->name : f.alias;
        for (const auto& c : t->columns) s.columns.push_back(ResultColumn{c.name, c.type});
        std::string sql = Bracket(t->name);
        // The UPDATE-over-join target is emitted as [T] AS [jet_target], so its columns are
        // written [jet_target].[c] inside the sub-selects.
        if (&f == renamedItem_) {
            s.emitName = renamedTo_;
            sql += " AS " + Bracket(renamedTo_);
        } else if (aliasesToTable_) {
            s.emitName = t->name;
        } else {
            s.emitName = s.name;
            if (!f.alias.empty()) sql += " AS " + Bracket(f.alias);
        }
        scope.sources.push_back(std::move(s));
        return sql;
    }

    // Left-deep chains need no parentheses; a join on the right keeps them.
    // SQLite 3.15 has no RIGHT JOIN: a RIGHT JOIN b is b LEFT JOIN a.
    std::string Join(const FromItem& f, Scope& scope) {
        // The right operand goes first for a RIGHT JOIN, so sources enter the scope in the order
        // they are emitted.
        const bool right = f.join == JoinType::Right;
        const FromItem& first = right ? *f.right : *f.left;
        const FromItem& second = right ? *f.left : *f.right;
        std::string a = From(first, scope);
        std::string b = From(second, scope);
        // Only a join as the second operand needs parentheses; a join as the first stays a
        // left-deep chain.
        if (second.kind == FromItem::Kind::Join) b = "(" + b + ")";
        const std::string type = f.join == JoinType::Inner ? " INNER JOIN " : " LEFT JOIN ";
        // ON is resolved after both sides joined the scope, so it sees columns of either side.
        return a + type + b + " ON " + Expression(*f.on, scope).sql;
    }

    // ---- UPDATE ------------------------------------------------------------

    void Update(const Statement& st, Emitted& out) {
        // A derived table cannot be the target of an UPDATE.
        if (st.source->kind == FromItem::Kind::Table) {
            UpdateOneTable(st, out);
        } else if (st.source->kind == FromItem::Kind::Join) {
            UpdateOverJoin(st, out);
        } else {
            ThrowNotUpdatable();
        }
    }

    // SQLite 3.15 cannot alias the table of an UPDATE or DELETE: references
    // through the alias name the table itself.
    void TargetTable(const FromItem& f, Scope& scope) {
        // The flag covers this one Table call only, so sub-selects in SET or WHERE keep their
        // aliases.
        aliasesToTable_ = true;
        Table(f, scope);
        aliasesToTable_ = false;
    }

    // The target column of SET q.c or SET c among the sources in scope.
    const Source* SetTarget(const Assignment& a, const Scope& scope, std::string& column, JetType& type) {
        // A qualifier looks up the source by name; an unqualified column must occur in exactly one
        // source, or it is ambiguous.
        const Source* target = nullptr;
        if (!a.qualifier.empty()) {
            target = FindSource(&scope, a.qualifier);
        } else {
            for (const auto& s : scope.sources) {
                if (FindColumn(s.columns, a.column)) {
                    if (target) ThrowAmbiguous(a.column);
                    target = &s;
                }
            }
        }
        const ResultColumn* c = target ? FindColumn(target->columns, a.column) : nullptr;
        // An unknown column is recorded and returned as written with Unknown type, so Stored
        // writes its value unconverted; the target returned may be null.
        if (!c) {
            Unknown(a.qualifier.empty() ? a.column : a.qualifier + "." + a.column);
            column = a.column;
            type = JetType::Unknown;
            return target;
        }
        column = c->name;
        type = c->type;
        return target;
    }

    void UpdateOneTable(const Statement& st, Emitted& out) {
        Scope scope;
        TargetTable(*st.source, scope);
        // Table already succeeded for this name, so the lookup finds it.
        const std::string table = Bracket(schema_.FindTable(st.source->table)->name);
        std::string sets;
        for (size_t i = 0; i < st.sets.size(); ++i) {
            std::string column;
            JetType type = JetType::Unknown;
            SetTarget(st.sets[i], scope, column, type);
            // Values and WHERE resolve against the target table only, through its alias if it had
            // one.
            sets += (i ? ", " : "") + Bracket(column) + " = " + Stored(Expression(*st.sets[i].value, scope), type);
        }
        std::string tail = " SET " + sets;
        if (st.where) tail += " WHERE " + Expression(*st.where, scope).sql;
        out.sql = "UPDATE " + table + tail;
        // Both forms share the same SET and WHERE text.
        out.sqlOrIgnore = "UPDATE OR IGNORE " + table + tail;
    }

    // UPDATE (t LEFT JOIN u ...) SET t.c = e WHERE w becomes
    //   UPDATE t SET (c, ...) = (SELECT e, ... FROM <joins, t renamed> WHERE w AND <same row>)
    //   WHERE t.rowid IN (SELECT <renamed t>.rowid FROM <joins> WHERE w)
    // one statement, so it is atomic; the WHERE inside the value sub-select
    // picks the joined row that qualified (a team with two games in a week
    // takes the values of the game named, not of either).
    void UpdateOverJoin(const Statement& st, Emitted& out) {
        // The first SET decides which table in the join tree is written; none matching means the
        // statement cannot update.
        const FromItem* targetItem = FindTargetItem(st);
        if (!targetItem) ThrowNotUpdatable();
        const TableInfo* t = schema_.FindTable(targetItem->table);
        if (!t) ThrowUnknownTable(targetItem->table);
        // Set only while emitting FROM, so exactly this item is renamed; its source keeps its Jet
        // name, so references in SET and WHERE still resolve and emit as [jet_target].[c].
        renamedItem_ = targetItem;
        renamedTo_ = "jet_target";
        Scope scope;
        const std::string from = From(*st.source, scope);
        renamedItem_ = nullptr;

        std::vector<std::string> columns, values;
        const std::string targetName = targetItem->alias.empty() ? t->name : targetItem->alias;
        for (const auto& a : st.sets) {
            std::string column;
            JetType type = JetType::Unknown;
            const Source* s = SetTarget(a, scope, column, type);
            // Every SET must name the chosen target; a column nothing answers to passes with a
            // null source and is reported when the statement ends.
            if (s && !vb::AsciiEqualsNoCase(s->name, targetName)) ThrowNotUpdatable();
            columns.push_back(Bracket(column));
            values.push_back(Stored(Expression(*a.value, scope), type));
        }
        // The WHERE text is emitted once and pasted into both sub-selects; numbered parameters
        // make the repeated "?n" bind once.
        const std::string where = st.where ? Expression(*st.where, scope).sql : std::string();
        const std::string table = Bracket(t->name);
        // Inside the sub-selects [jet_target] is the joined copy, while [T] itself stands for the
        // row being updated, so this rowid match picks that row's joined values.
        const std::string self = Bracket(renamedTo_) + ".rowid";

        // One column is set as [c] = (SELECT ...); several are set together as a row value, (a, b)
        // = (SELECT ...).
        std::string lhs = columns.size() == 1 ? columns[0] : "(" + Commas(columns) + ")";
        std::string rhs = "(SELECT " + Commas(values) + " FROM " + from + " WHERE " +
                          (where.empty() ? "" : where + " AND ") + self + " = " + table + ".rowid)";
        std::string tail = " SET " + lhs + " = " + rhs + " WHERE " + table + ".rowid IN (SELECT " + self + " FROM " +
                           from + (where.empty() ? "" : " WHERE " + where) + ")";
        out.sql = "UPDATE " + table + tail;
        out.sqlOrIgnore = "UPDATE OR IGNORE " + table + tail;
    }

    // Joins already emitted parts with ", "; an empty list gives "".
    static std::string Commas(const std::vector<std::string>& parts) {
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
        return out;
    }

    // The table the SET targets name: by qualifier, or the one source whose
    // table has the (first) unqualified column.
    const FromItem* FindTargetItem(const Statement& st) const {
        // Collects every table leaf of the join tree, left before right; derived tables are
        // skipped.
        std::vector<const FromItem*> tables;
        std::function<void(const FromItem&)> walk = [&](const FromItem& f) {
            if (f.kind == FromItem::Kind::Table) tables.push_back(&f);
            if (f.kind == FromItem::Kind::Join) {
                walk(*f.left);
                walk(*f.right);
            }
        };
        walk(*st.source);
        const Assignment& a = st.sets.front();
        const FromItem* found = nullptr;
        for (const FromItem* f : tables) {
            const std::string name = f->alias.empty() ? f->table : f->alias;
            bool match = false;
            // A qualifier matches an alias, or the table name when unaliased, without regard to
            // case.
            if (!a.qualifier.empty()) {
                match = vb::AsciiEqualsNoCase(name, a.qualifier);
            } else if (const TableInfo* t = schema_.FindTable(f->table)) {
                // An unqualified column matches any table whose schema has it; a table the schema
                // lacks matches nothing.
                match = t->FindColumn(a.column) != nullptr;
            }
            if (match) {
                // Two tables matching the first SET's name make the target ambiguous.
                if (found) ThrowAmbiguous(a.column);
                found = f;
            }
        }
        return found;
    }

    // ---- DELETE and INSERT -------------------------------------------------

    void Delete(const Statement& st, Emitted& out) {
        // Only a single table can be deleted from; a join or derived table is refused.
        if (st.source->kind != FromItem::Kind::Table) ThrowNoDeleteTable();
        Scope scope;
        // The table enters the scope so WHERE can name it, alias included.
        TargetTable(*st.source, scope);
        out.sql = "DELETE FROM " + Bracket(schema_.FindTable(st.source->table)->name);
        if (st.where) out.sql += " WHERE " + Expression(*st.where, scope).sql;
        out.sqlOrIgnore = out.sql;
    }

    // Target columns must exist in the schema; their types decide how each value is stored, in
    // list order.
    void Insert(const Statement& st, Emitted& out) {
        const TableInfo* t = schema_.FindTable(st.table);
        if (!t) ThrowUnknownTable(st.table);
        std::string cols;
        std::vector<JetType> types;
        for (size_t i = 0; i < st.columns.size(); ++i) {
            const ColumnInfo* c = t->FindColumn(st.columns[i]);
            if (!c) ThrowUnknownInsertField(st.columns[i]);
            cols += (i ? ", " : "") + Bracket(c->name);
            types.push_back(c->type);
        }
        // With no column list, values follow every column of the table in schema order, so their
        // count must equal the table's column count.
        if (st.columns.empty())
            for (const auto& c : t->columns) types.push_back(c.type);
        std::string tail = " INTO " + Bracket(t->name) + (cols.empty() ? "" : " (" + cols + ")");
        if (st.select) {
            // Set only around this Select, which takes and clears it, so each core's items are
            // stored as the target columns require.
            insertTypes_ = &types;
            SelectResult r = Select(*st.select, nullptr);
            insertTypes_ = nullptr;
            if (r.columns.size() != types.size()) ThrowValueCountMismatch();
            tail += " " + r.sql;
        } else {
            if (st.values.size() != types.size()) ThrowValueCountMismatch();
            // VALUES resolve in an empty scope, so any column name there is an unknown name.
            Scope none;
            std::string values;
            for (size_t i = 0; i < st.values.size(); ++i)
                values += (i ? ", " : "") + Stored(Expression(*st.values[i], none), types[i]);
            tail += " VALUES (" + values + ")";
        }
        out.sql = "INSERT" + tail;
        out.sqlOrIgnore = "INSERT OR IGNORE" + tail;
    }

    // The schema of tables and columns that table names resolve against.
    const SchemaInfo& schema_;
    // Upper-cased unknown names; their count becomes the error's parameter count.
    std::set<std::string> unknown_;
    // Set once by Criterion and never reset; an emitter serves one call.
    bool criterion_ = false;
    // While set, Table emits the table's own name where the alias would otherwise stand.
    bool aliasesToTable_ = false;
    // The FROM item to emit under renamedTo_, set only while an UPDATE over joins emits its FROM.
    const FromItem* renamedItem_ = nullptr;
    std::string renamedTo_;
    // The column types an INSERT ... SELECT writes, for the items of its
    // outermost SELECT (sub-selects see none).
    const std::vector<JetType>* insertTypes_ = nullptr;
    // Numbers unaliased derived tables across the whole statement.
    int subqueryNumber_ = 0;
};

}  // namespace

// A fresh emitter per call, so unknown names and counters start empty.
Emitted EmitStatement(const Statement& statement, const SchemaInfo& schema) {
    return Emitter(schema).Statement_(statement);
}

std::string EmitCriterion(const Expr& criterion, const std::vector<ResultColumn>& columns) {
    // The schema holds no tables: a criterion names only the columns given.
    SchemaInfo none;
    return Emitter(none).Criterion(criterion, columns);
}

}  // namespace dao::jet::detail
