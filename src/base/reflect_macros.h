/*
 * Turns each item of a REFLECT list into one statement that calls a method on `reflector`, with
 * member pointers taken from `Reflected`; both names must be in scope where the list expands.
 * REFLECT_EACH feeds the list to a chain of numbered steps, each handling sixteen items and
 * passing the rest on. REFLECT_ITEM then chooses, by pasting tokens, between a special form such
 * as Optional(member) and the default for a plain name.
 */
#pragma once

// The preprocessor half of REFLECT: applies REFLECT_ITEM to up to 320 arguments, sixteen a step. The list is padded
// with empty arguments, so a short one costs a single step.

#define REFLECT_FIRST(first, ...) first
#define REFLECT_SECOND(first, second, ...) second
// The extra layer lets a REFLECT_FORM_ macro expand first, so that the comma it yields separates
// arguments by the time REFLECT_SECOND counts them.
#define REFLECT_PICK_SECOND(...) REFLECT_SECOND(__VA_ARGS__)
// Swallows the arguments left over when the chain ends.
#define REFLECT_STOP(...)
// With a non-empty seventeenth item this yields `step`, otherwise REFLECT_STOP; the parenthesised
// arguments after it then call whichever came out. An empty item in that place therefore ends the
// list, while one elsewhere is merely skipped.
#define REFLECT_NEXT(step, ...) REFLECT_FIRST(__VA_OPT__(step, ) REFLECT_STOP, )

// A plain name pastes into a token that means nothing, which leaves the default in second place.
#define REFLECT_ITEM(...) __VA_OPT__(REFLECT_ONE(__VA_ARGS__))
// Optional(Speed) pastes to REFLECT_FORM_Optional(Speed), whose expansion puts its own call second
// and pushes the default to third. A plain member that happens to be named Optional still gets the
// default, as a function-like macro without parentheses is left alone.
#define REFLECT_ONE(item) REFLECT_PICK_SECOND(REFLECT_FORM_##item, reflector.Add(#item, &Reflected::item), );
#define REFLECT_FORM_Optional(member) ~, reflector.Add(#member, &Reflected::member, Need::Optional)
#define REFLECT_FORM_Required(member) ~, reflector.Add(#member, &Reflected::member, Need::Required)
// The name is used as written, so it must already be a string, whereas Optional and Required make
// theirs from the member. Further arguments go on to Add, and without them the comma vanishes too.
#define REFLECT_FORM_As(name, member, ...) ~, reflector.Add(name, &Reflected::member __VA_OPT__(, __VA_ARGS__))
#define REFLECT_FORM_Setter(name, setter) ~, reflector.AddSetter(name, &Reflected::setter)
#define REFLECT_FORM_Property(name, getter, setter) \
    ~, reflector.AddProperty(name, &Reflected::getter, &Reflected::setter)
// A call inside a lambda, unlike a member pointer, also works for functions that are overloaded or
// have default arguments.
#define REFLECT_FORM_Call(function) ~, reflector.AddCall(#function, [](Reflected& self) { return self.function(); })
// Variadic so that a base with commas in its template arguments, such as Base(Pair<A, B>), arrives
// whole.
#define REFLECT_FORM_Base(...) ~, reflector.AddBase(TypeTag<__VA_ARGS__>{})

// clang-format off
#define REFLECT_EACH(...) REFLECT_STEP_1(__VA_ARGS__,,,,,,,,,,,,,,,,,,)
#define REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) \
    REFLECT_ITEM(a) REFLECT_ITEM(b) REFLECT_ITEM(c) REFLECT_ITEM(d) REFLECT_ITEM(e) REFLECT_ITEM(f) \
    REFLECT_ITEM(g) REFLECT_ITEM(h) REFLECT_ITEM(i) REFLECT_ITEM(j) REFLECT_ITEM(k) REFLECT_ITEM(l) \
    REFLECT_ITEM(m) REFLECT_ITEM(n) REFLECT_ITEM(o) REFLECT_ITEM(p)
// Each step needs its own name because a macro is not expanded again inside its own expansion. The
// padding travels along with the remaining items, so the named parameters of a later step are
// always filled.
#define REFLECT_STEP_1(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_2,q)(q,__VA_ARGS__)
#define REFLECT_STEP_2(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_3,q)(q,__VA_ARGS__)
#define REFLECT_STEP_3(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_4,q)(q,__VA_ARGS__)
#define REFLECT_STEP_4(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_5,q)(q,__VA_ARGS__)
#define REFLECT_STEP_5(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_6,q)(q,__VA_ARGS__)
#define REFLECT_STEP_6(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_7,q)(q,__VA_ARGS__)
#define REFLECT_STEP_7(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_8,q)(q,__VA_ARGS__)
#define REFLECT_STEP_8(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_9,q)(q,__VA_ARGS__)
#define REFLECT_STEP_9(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_10,q)(q,__VA_ARGS__)
#define REFLECT_STEP_10(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_11,q)(q,__VA_ARGS__)
#define REFLECT_STEP_11(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_12,q)(q,__VA_ARGS__)
#define REFLECT_STEP_12(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_13,q)(q,__VA_ARGS__)
#define REFLECT_STEP_13(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_14,q)(q,__VA_ARGS__)
#define REFLECT_STEP_14(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_15,q)(q,__VA_ARGS__)
#define REFLECT_STEP_15(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_16,q)(q,__VA_ARGS__)
#define REFLECT_STEP_16(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_17,q)(q,__VA_ARGS__)
#define REFLECT_STEP_17(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_18,q)(q,__VA_ARGS__)
#define REFLECT_STEP_18(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_19,q)(q,__VA_ARGS__)
#define REFLECT_STEP_19(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_20,q)(q,__VA_ARGS__)
#define REFLECT_STEP_20(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,...) \
    REFLECT_ITEMS(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p) REFLECT_NEXT(REFLECT_STEP_21,q)(q,__VA_ARGS__)
// Reached only with a non-empty item 321: twenty steps of sixteen cover 320.
#define REFLECT_STEP_21(...) static_assert(false, "REFLECT takes at most 320 members");
// clang-format on
