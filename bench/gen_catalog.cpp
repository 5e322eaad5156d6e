// Writes a deterministic catalog of about SIZE bytes to standard output:
//   gen_catalog SIZE [SEED]
// Plants, foods and books interleaved, realistic values without LaTeX
// special characters and without missing fields, fields now and then in
// another order, indented like a hand-written file. The same SIZE and SEED
// always give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// A small generator whose sequence is fixed on every platform.
class Random {
public:
    // Mixes the seed into the 64-bit state with wrapping multiplication; the added 1 makes seed 0
    // start at state 1 rather than at zero, which the xorshift steps below would never leave.
    explicit Random(std::uint64_t seed) : state(seed * 2654435761u + 1) { }
    // One xorshift step with shifts 13, 7 and 17 on unsigned 64-bit integers, so the sequence is
    // the same wherever the integer widths are.
    std::uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Returns bits 16 to 47 of the new state.
        return static_cast<std::uint32_t>(state >> 16);
    }
    // Gives a value from 0 to n-1; n must not be zero.
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }
    template <class T>
    const T& Pick(const std::vector<T>& items)
    {
        // `items` must not be empty, since Below(0) would divide by zero.
        return items[Below(static_cast<std::uint32_t>(items.size()))];
    }

private:
    std::uint64_t state;
};

const std::vector<std::string> kCommon
    = {"Bloodroot", "Columbine", "Marsh Marigold", "Peppermint", "Lavender", "Hosta", "Foxglove", "Lady Fern",
        "Wild Ginger", "Mayapple", "Trillium", "Wood Anemone", "Bergenia", "Echinacea", "Konwalia majowa"};
const std::vector<std::string> kGenus = {"Sanguinaria", "Aquilegia", "Caltha", "Mentha", "Lavandula", "Hosta",
    "Digitalis", "Athyrium", "Asarum", "Podophyllum", "Trillium", "Anemone"};
const std::vector<std::string> kSpecies = {"canadensis", "palustris", "piperita", "angustifolia", "sieboldiana",
    "purpurea", "grandiflorum", "nemorosa", "cordifolia", "peltatum"};
const std::vector<std::string> kLight
    = {"Mostly Shady", "Mostly Sunny", "Sun", "Shade", "Sun or Shade", "Part shade", "Deep shade", "Full sun"};
const std::vector<std::string> kMonth = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};
const std::vector<std::string> kDish = {"Apple pie", "Belgian Waffles", "Pierogi ruskie", "Tomato soup", "Green tea",
    "Porridge with berries", "Cheese omelette", "Rye bread"};
const std::vector<std::string> kAdjective
    = {"freshly baked", "served warm", "with plenty of real maple syrup", "made from our own garden herbs",
        "with a side of seasonal greens", "brewed to order", "lightly salted", "a local favourite"};
const std::vector<std::string> kSurname
    = {"Lee", "Reader", "Kowalska", "Novak", "Garcia", "Smith", "Nowak", "Berg", "Fischer", "Moreau"};
const std::vector<std::string> kGiven = {"Ann", "Bartosz", "Clara", "David", "Ewa", "Frank", "Greta", "Hugo"};
const std::vector<std::string> kTopic
    = {"Roses", "Shade Gardens", "Herbs", "Wild Flowers", "Kitchen Gardens", "Ferns", "Perennials", "Seed Saving"};
const std::vector<std::string> kGenre = {"Botany", "Cookery", "Gardening", "Nature", "Reference"};

std::string Price(Random& random)
{
    // Whole part 1 to 60 and cents 10 to 99, so there are always two decimals: draws of 4 and 25
    // give "5.35".
    return std::to_string(1 + random.Below(60)) + "." + std::to_string(10 + random.Below(90));
}

using Fields = std::vector<std::pair<const char*, std::string>>;

// `fields` is taken by value, so shuffling it leaves the caller's list untouched. Each record
// consumes one extra draw, and seven more when its fields are reordered.
void Record(std::string& out, const char* kind, Fields fields, Random& random)
{
    // Now and then a hand-written record lists its fields in another order.
    if (random.Below(8) == 0)
        for (std::size_t i = fields.size() - 1; i > 0; --i)
            std::swap(fields[i], fields[random.Below(static_cast<std::uint32_t>(i + 1))]);
    // Records are indented two spaces and fields four, inside the CATALOG element that main opens.
    out += "  <";
    out += kind;
    out += ">\n";
    for (const auto& [name, value] : fields) {
        out += "    <";
        out += name;
        out += '>';
        out += value;
        out += "</";
        out += name;
        out += ">\n";
    }
    out += "  </";
    out += kind;
    out += ">\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: gen_catalog SIZE_IN_BYTES [SEED]\n");
        return 2;
    }
    // Input that is not a number gives 0, which writes only the header and the closing tag.
    const std::size_t size = std::strtoull(argv[1], nullptr, 10);
    // Without a SEED the generator starts from seed 1.
    Random random(argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1);

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CATALOG>\n";
    const std::string end = "</CATALOG>\n";
    std::string chunk;
    // Whole records are added while the closing tag still fits under SIZE, so the result can
    // exceed SIZE by up to one record. If the header and closing tag already reach SIZE, no record
    // is written.
    while (out.size() + end.size() < size) {
        chunk.clear();
        // Each kind of record is picked with equal chance.
        switch (random.Below(3)) {
        case 0:
            // The entries of a braced list are evaluated left to right, so the draws for the
            // fields happen in the order they are listed.
            Record(chunk, "PLANT",
                {{"COMMON", random.Pick(kCommon)}, {"BOTANICAL", random.Pick(kGenus) + " " + random.Pick(kSpecies)},
                    {"ZONE", std::to_string(1 + random.Below(9))}, {"LIGHT", random.Pick(kLight)},
                    {"PRICE", Price(random)}, {"AVAILABILITY", random.Pick(kMonth)}},
                random);
            break;
        case 1:
            Record(chunk, "FOOD",
                {{"NAME", random.Pick(kDish)}, {"PRICE", Price(random)},
                    {"DESCRIPTION", random.Pick(kDish) + ", " + random.Pick(kAdjective)},
                    {"CALORIES", std::to_string(2 + random.Below(900))}},
                random);
            break;
        default:
            // The date is written year-day-month without leading zeros, with years 1990 to 2024.
            // Days stop at 28 so that every month has them, which gives values such as
            // "2003-17-4".
            Record(chunk, "BOOK",
                {{"AUTHOR", random.Pick(kSurname) + ", " + random.Pick(kGiven)},
                    {"TITLE", random.Pick(kTopic) + " for Small Gardens"}, {"GENER", random.Pick(kGenre)},
                    {"PRICE", Price(random)},
                    {"DATE",
                        std::to_string(1990 + random.Below(35)) + "-" + std::to_string(1 + random.Below(28)) + "-"
                            + std::to_string(1 + random.Below(12))}},
                random);
            break;
        }
        out += chunk;
    }
    out += end;
    // Exits with 0 only if every byte was written, and with 1 otherwise; a usage error exits with
    // 2.
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
