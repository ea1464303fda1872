/*
 * Checks reflection of enums, classes and values. SampleHero joins a templated base, a reflected
 * record reached through an unlisted struct, and an interface, so that lookup, creation by name
 * and calls have to cross all of them. Classes are found by name through FindClass, while values
 * go through text with ParseValue and PrintValue. Some of the classes come from a shared header
 * and are looked up here without being named in code.
 */
#include "base/reflect.h"

#include "base/date_time.h"
#include "base/geometry.h"
#include "base/reflected_samples.h"

#include <gmock/gmock.h>

namespace {

// By the language's rules the values are -1, 0, 16, 16, 17, 81 and 1005. The odd spelling is the
// point: hex, a shift, a digit separator, an alias and a trailing comma must all be understood
// from the list's text.
REFLECT_ENUM(SampleGrade, int16_t, NONE = -1, NORMAL,  // A comment, with a comma.
             RARE = 0x10, ALIAS = RARE, EPIC, BOTH = (1 << 6) | EPIC, BIG = 1'000 + 5, )

struct SampleNamed {
    // A hero is destroyed through a unique_ptr to this type, which needs the destructor to be
    // virtual.
    virtual ~SampleNamed() = default;
    virtual void Rename(const std::string& name) = 0;
    REFLECT(SampleNamed, Rename)
};

// Has no REFLECT of its own, yet SampleRecord's members must be found through it.
struct SampleUnlisted : SampleRecord {
    double Padding = 0;
};

class SampleHero : public SampleBox<float>, public SampleUnlisted, public SampleNamed {
public:
    REFLECT_NESTED_ENUM(Stance, uint8_t, Calm, Angry)

    void Rename(const std::string& name) override { Name = name + "!"; }
    int Level() const { return m_Level; }

private:
    // The cap shows that text for Level goes through the setter: "120" is stored as 99.
    void SetLevel(int level) { m_Level = std::min(level, 99); }
    // Called through reflection without an argument, this must use its default and set 1.
    void Reset(int level = 1) { m_Level = level; }

    int m_Level = 0;
    Stance m_Stance = Stance::Calm;
    // Only the templated base is named with Base; ID from SampleRecord and Rename from SampleNamed
    // are expected to be found without it.
    REFLECT(SampleHero, Base(SampleBox<float>), As("Stance", m_Stance), Property("Level", Level, SetLevel), Call(Reset))
};

template <class T>
std::string Reprinted(std::string_view text) {
    // Starts from a value-initialized T, reads the text into it and prints it again, so one string
    // shows both what was understood and how it is written. Refused text gives "refused".
    T value{};
    return ParseValue(TypeOf<T>(), &value, text) ? PrintValue(TypeOf<T>(), &value) : "refused";
}

TEST(Reflect, EnumeratorsHaveTheValuesThatTheCompilerGaveThem) {
    using enum SampleGrade;
    EXPECT_THAT(EnumValues<SampleGrade>(), testing::ElementsAre(NONE, NORMAL, RARE, ALIAS, EPIC, BOTH, BIG));
    // RARE and ALIAS share the value 16, and the first name declared is the one given back.
    EXPECT_EQ(EnumName(ALIAS), "RARE");
    EXPECT_EQ(EnumName(SampleGrade(7)), "7");
    EXPECT_FALSE(IsDefined(SampleGrade(7)));
    // Names and numbers in a list are joined bit by bit: 16 | 64 | 1 = 81, which is BOTH.
    EXPECT_EQ(ParseEnum<SampleGrade>(" RARE , 64,1"), BOTH);
    EXPECT_EQ(ParseEnum<SampleGrade>("epic", true), EPIC);
    // Case counts unless the second argument says otherwise, a trailing comma is refused, and
    // 40000 does not fit the int16_t beneath the enum.
    for (const char* bad : {"epic", "", "RARE,", "40000"}) EXPECT_FALSE(ParseEnum<SampleGrade>(bad)) << bad;
    // The value of a named constant cannot be known from the list's text, so it throws instead of
    // guessing.
    EXPECT_THROW(EnumInfo("A = SomeConstant"), std::logic_error);
}

TEST(Reflect, MembersOfEveryBaseAreReachedThroughAClassMadeByName) {
    const TypeInfo* type = FindClass("SampleHero");
    ASSERT_EQ(type, &TypeOf<SampleHero>());
    // Creation gives null when the class does not derive from the type asked for, and likewise for
    // an abstract class such as SampleNamed.
    EXPECT_FALSE(type->Create<std::exception>());
    EXPECT_FALSE(FindClass("SampleNamed")->Create<SampleNamed>());

    const std::unique_ptr<SampleNamed> named = type->Create<SampleNamed>();
    const SampleHero& hero = dynamic_cast<SampleHero&>(*named);
    // The interface is the last of several bases, so its address need not be that of the whole
    // hero. The members of type must be given the object address that ReflectObject returns.
    void* object = ReflectObject(*named).Object;
    for (const auto& [name, text] :
         {std::pair{"ID", "7"}, {"Boxed", "1.5"}, {"Rename", "Ila"}, {"Level", "120"}, {"Stance", "Angry"}})
        EXPECT_TRUE(type->Find(name)->SetText(object, text)) << name;
    // Refused text must leave the value alone: Level still reads 99 below.
    EXPECT_FALSE(type->Find("Level")->SetText(object, "many"));
    EXPECT_EQ(std::tuple(hero.ID, hero.Boxed, hero.Name, hero.Level()), std::tuple(7, 1.5f, "Ila!", 99));

    type->Find("Reset")->Call(object);
    EXPECT_EQ(hero.Level(), 1);
    EXPECT_FALSE(type->Find("id"));
    EXPECT_TRUE(type->IsA(TypeOf<SampleRecord>()));
}

TEST(Reflect, ClassesOfHeadersAreRegisteredEvenWhenNestedAndPrivate) {
    ASSERT_TRUE(FindClass("Outer") && FindClass("Hidden"));
    // Members of the base come before the class's own.
    std::vector<std::string_view> names;
    for (const Member& member : FindClass("Hidden")->Members()) names.push_back(member.Name);
    EXPECT_THAT(names, testing::ElementsAre("ID", "Name", "Flag"));
}

// Pastes the digits 0 to 9 onto a prefix: SAMPLE_FIFTY(A) gives Aa0 to Ae9, and the four letters
// used below make 200 distinct names.
#define SAMPLE_TEN(p) p##0, p##1, p##2, p##3, p##4, p##5, p##6, p##7, p##8, p##9
#define SAMPLE_FIFTY(p) SAMPLE_TEN(p##a), SAMPLE_TEN(p##b), SAMPLE_TEN(p##c), SAMPLE_TEN(p##d), SAMPLE_TEN(p##e)

struct SampleWide {
    int SAMPLE_FIFTY(A), SAMPLE_FIFTY(B), SAMPLE_FIFTY(C), SAMPLE_FIFTY(D);
    REFLECT(SampleWide, SAMPLE_FIFTY(A), SAMPLE_FIFTY(B), SAMPLE_FIFTY(C), SAMPLE_FIFTY(D))
};

TEST(Reflect, LongMemberListsLoseNothing) {
    const TypeInfo* type = FindClass("SampleWide");
    ASSERT_EQ(type->Members().size(), 200u);
    // Looking up by name and then comparing the offset catches both a lost member and a swapped
    // one, as the ints lie in a row.
    for (size_t i = 0; i < 200; ++i) EXPECT_EQ(type->Find(type->Members()[i].Name)->Offset, ptrdiff_t(i * sizeof(int)));
}

TEST(Reflect, ValuesAreReadFromTextOrRefused) {
    EXPECT_EQ(Reprinted<uint8_t>(" 255 "), "255");
    EXPECT_EQ(Reprinted<uint8_t>("256"), "refused");
    EXPECT_EQ(Reprinted<uint32_t>("-1"), "refused");
    EXPECT_EQ(Reprinted<uint64_t>("18446744073709551615"), "18446744073709551615");
    // One number fills all three parts of a vector, but two numbers fit neither form. A color
    // without alpha becomes opaque.
    EXPECT_EQ(Reprinted<Vec3>("2"), "2 2 2");
    EXPECT_EQ(Reprinted<Vec3>("1, 2"), "refused");
    EXPECT_EQ(Reprinted<Color>("#FF0000"), "1 0 0 1");
    EXPECT_EQ(Reprinted<DateTime>("2030-01-10 10:00:00.250"), "2030-01-10T10:00:00.25");
    // 3 is no enumerator but fits the enum's type, so it is kept and printed as a number.
    EXPECT_EQ(Reprinted<std::vector<SampleGrade>>("RARE, 3"), "RARE,3");
    EXPECT_EQ((Reprinted<std::array<int, 2>>("1,2,3")), "refused");
}

}  // namespace
