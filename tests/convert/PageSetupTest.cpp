// Paper sizes, margins and their errors, seen in the PDF the conversion writes.
#include "convert/ConvertFiles.h"
#include "convert/PageSetup.h"

#include "support/TestFolder.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>

namespace {

// Sets an environment variable for the life of the object.
class TScopedEnv {
public:
    TScopedEnv(const char* Name, const char* Value) : Name_(Name)
    {
        if (const char* Old = std::getenv(Name))
            Old_ = Old, HadOld_ = true;
        ::setenv(Name, Value, 1);
    }
    ~TScopedEnv()
    {
        if (HadOld_)
            ::setenv(Name_, Old_.c_str(), 1);
        else
            ::unsetenv(Name_);
    }

private:
    const char* Name_;
    std::string Old_;
    bool HadOld_ = false;
};

class PageSetup : public ::testing::Test {
protected:
    // Converts a one-line file with the settings Ini (compression off) and
    // gives back the PDF.
    std::string Convert(const std::string& Ini, const std::string& Text = "text\n")
    {
        const std::string Settings = Folder.Write("qorva.ini", "[GroupBox3]\nCheckBox1=0\n" + Ini);
        const std::string Input = Folder.Write("in.txt", Text);
        if (!ConvertFiles({Input}, Folder / "out.pdf", Settings))
            return {};
        return ReadFileBytes(Folder / "out.pdf");
    }
    // The first page's /MediaBox as "W H".
    static std::string MediaBox(const std::string& Pdf)
    {
        std::smatch M;
        if (!std::regex_search(Pdf, M, std::regex("/MediaBox \\[ 0 0 (\\d+) (\\d+) \\]")))
            return "none";
        return M[1].str() + " " + M[2].str();
    }
    TTestFolder Folder;
};

TEST_F(PageSetup, EachPaperGivesItsMediaBox)
{
    const TScopedEnv Paper("PAPERSIZE", "letter");
    const struct {
        const char* Ini;
        const char* Box;
    } Cases[] = {
        {"", "595 842"}, // no key: A4 as ever
        {"[GroupBox1]\nComboBox1=0\n", "842 1191"},
        {"[GroupBox1]\nComboBox1=2\n", "420 595"},
        {"[GroupBox1]\nComboBox1=3\n", "729 1032"},
        {"[GroupBox1]\nComboBox1=4\n", "516 729"},
        {"[GroupBox1]\nComboBox1=5\n", "612 792"},                  // Letter
        {"[GroupBox1]\nComboBox1=6\n", "612 1008"},                 // Legal
        {"[GroupBox1]\nComboBox1=7\n", "792 1224"},                 // Tabloid
        {"[GroupBox1]\nComboBox1=7\nRadioButton2=1\n", "1224 792"}, // Ledger
        {"[GroupBox1]\nComboBox1=8\n", "298 420"},                  // A6
        {"[GroupBox1]\nComboBox1=9\n", "363 516"},                  // B6 (JIS)
        {"[GroupBox1]\nComboBox1=10\n[PageSetup]\nCustomPaper=100x150mm\n", "283 425"},
        {"[GroupBox1]\nComboBox1=10\nRadioButton2=1\n[PageSetup]\nCustomPaper=100x150mm\n",
         "425 283"},
        {"[GroupBox1]\nComboBox1=10\n[PageSetup]\nCustomPaper=8.5in x 14in\n", "612 1008"},
        {"[GroupBox1]\nComboBox1=10\n[PageSetup]\nCustomPaper=4x6in\n", "288 432"},
        {"[GroupBox1]\nComboBox1=11\n", "612 792"}, // the system's: PAPERSIZE
    };
    for (const auto& C : Cases)
        EXPECT_EQ(MediaBox(Convert(C.Ini)), C.Box) << C.Ini;
}

TEST_F(PageSetup, SystemPaperFollowsPapersize)
{
    const TScopedEnv Paper("PAPERSIZE", "a5");
    EXPECT_EQ(MediaBox(Convert("[GroupBox1]\nComboBox1=11\nRadioButton2=1\n")), "595 420");
}

// A value that cannot be used is named as the window's user knows it (the
// field), or as qorva-cli's does (the option and the setting); never by the
// settings file's key.
TEST_F(PageSetup, BadValuesNameTheirField)
{
    const struct {
        const char* Ini;
        const char* Field;
        const char* Option;
    } Cases[] = {
        {"[GroupBox1]\nComboBox1=10\n", "Page setup › Paper › Custom size", "--paper (setting custom-paper)"},
        {"[GroupBox1]\nComboBox1=10\n[PageSetup]\nCustomPaper=100mm\n", "Custom size", "--paper"},
        {"[GroupBox1]\nComboBox1=10\n[PageSetup]\nCustomPaper=0x100\n", "Custom size", "--paper"},
        {"[GroupBox1]\nComboBox1=10\n[PageSetup]\nCustomPaper=300x300in\n", "Custom size", "--paper"},
        {"[PageSetup]\nMarginTop=abc\n", "Page setup › Margins › Top", "--margins (setting margin-top)"},
        {"[PageSetup]\nMarginOutside=-3\n", "Margins › Outside", "setting margin-outside"},
        {"[PageSetup]\nMarginInside=10furlong\n", "Margins › Inside", "setting margin-inside"},
        {"[PageSetup]\nMarginTop=300in\n", "Margins › Top", "setting margin-top"},
        {"[PageSetup]\nColumns=2\nColumnGap=x\n", "Columns › Gap", "--column-gap"},
        {"[PageSetup]\nColumns=5\n", "Columns › Columns", "--columns"},
        {"[PageSetup]\nWrap=7\n", "Wrap › Long lines", "--wrap"},
        {"[PageSetup]\nMarginInside=105mm\nMarginOutside=100mm\n", "Page setup › Margins:", "--margins"},
    };
    for (const TSettingNaming Naming : {snFields, snOptions}) {
        SetSettingNaming(Naming);
        for (const auto& C : Cases) {
            try {
                Convert(C.Ini);
                ADD_FAILURE() << C.Ini;
            } catch (const EInvalidOperation& E) {
                EXPECT_NE(E.Message().find(Naming == snFields ? C.Field : C.Option), std::string::npos)
                    << E.Message();
                EXPECT_EQ(E.Message().find("[PageSetup]"), std::string::npos) << E.Message();
            }
        }
    }
    SetSettingNaming(snFields);
    EXPECT_THROW(Convert("[GroupBox1]\nComboBox1=12\n"), EInvalidOperation); // the file's fault
    {
        const TScopedEnv Paper("PAPERSIZE", "no-such-paper");
        EXPECT_THROW(Convert("[GroupBox1]\nComboBox1=11\n"), EInvalidOperation);
    }
}

// The window checks a field as it is typed with the conversion's own rule.
TEST(PageSetupValue, ProblemsOfTypedValues)
{
    const struct {
        const char* Key;
        const char* Text;
        bool Usable;
    } Cases[] = {
        {"MarginTop", "", true},          {"MarginTop", "15", true},
        {"MarginTop", " 0.5in ", true},   {"MarginTop", "36pt", true},
        {"MarginTop", "-5", false},       {"MarginTop", "abc", false},
        {"MarginTop", "10 furlong", false}, {"MarginTop", "201in", false},
        {"ColumnGap", "8", true},         {"ColumnGap", "8x", false},
        {"CustomPaper", "100x150mm", true}, {"CustomPaper", "8.5x11in", true},
        {"CustomPaper", "abc", false},    {"CustomPaper", "", false},
        {"CustomPaper", "0x100", false},  {"CustomPaper", "300x300in", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PageSetupValueProblem(C.Key, C.Text).empty(), C.Usable) << C.Key << "=" << C.Text;
}

// The frame and the body's first line follow the margins; the inside one is
// on the binding's side.
TEST_F(PageSetup, MarginsPlaceFrameAndText)
{
    const struct {
        const char* Ini;
        const char* Frame; // "x y w h" of the frame's re operator (PDF coordinates)
        const char* TextX;
    } Cases[] = {
        {"", "18 824 559 -806", "23"},
        {"[PageSetup]\nMarginTop=10\nMarginBottom=20\nMarginInside=30\nMarginOutside=5\n",
         "85 814 496 -757", "90"},
        {"[GroupBox8]\nComboBox6=1\n[PageSetup]\nMarginInside=30\nMarginOutside=5\n",
         "14 824 496 -806", "19"},
        {"[PageSetup]\nMarginInside=1in\nMarginOutside=36pt\n", "72 824 487 -806", "77"},
    };
    for (const auto& C : Cases) {
        const std::string Pdf =
            Convert(std::string("[GroupBox3]\nCheckBox3=0\nCheckBox4=0\nCheckBox5=0\n") + C.Ini);
        EXPECT_NE(Pdf.find(std::string(" w ") + C.Frame + " re S Q"), std::string::npos) << C.Ini;
        EXPECT_NE(Pdf.find(std::string("rg ") + C.TextX + " "), std::string::npos) << C.Ini;
    }
}

// The text flows down the first column, then the second, then a new page;
// each column has its frame.
TEST_F(PageSetup, ColumnsTakeTheLinesInTurn)
{
    std::string Text;
    for (int I = 1; I <= 177; ++I)
        Text += "L" + std::to_string(I) + "\n";
    const std::string Pdf = Convert("[GroupBox3]\nCheckBox3=0\nCheckBox4=0\nCheckBox5=0\n"
                                    "[PageSetup]\nColumns=2\nColumnGap=10mm\n",
                                    Text);
    // A4 with a frame: 88 lines a column; (559 - 28) / 2 = 265 wide, 293 apart.
    EXPECT_NE(Pdf.find("18 824 265 -806 re S Q\nq [] 0 d 0 0 0 RG 0 w 311 824 265 -806 re S Q"),
              std::string::npos);
    EXPECT_NE(Pdf.find("23 811.17 Td (L1) Tj"), std::string::npos);
    EXPECT_NE(Pdf.find("23 28.17 Td (L88) Tj"), std::string::npos);
    EXPECT_NE(Pdf.find("316 811.17 Td (L89) Tj"), std::string::npos);
    EXPECT_NE(Pdf.find("316 28.17 Td (L176) Tj"), std::string::npos);
    EXPECT_NE(Pdf.find("23 811.17 Td (L177) Tj"), std::string::npos);
    EXPECT_NE(Pdf.find("/Count 2\n>>"), std::string::npos); // two pages
    for (const char* Bad : {"Columns=0\n", "Columns=5\n", "Columns=2\nColumnGap=wide\n"})
        EXPECT_THROW(Convert(std::string("[PageSetup]\n") + Bad), EInvalidOperation) << Bad;
}

TEST(Lengths, ReadWithTheirUnits)
{
    EXPECT_NEAR(ParseLength("25.4", "mm"), 72, 1e-9);
    EXPECT_NEAR(ParseLength(" 1in ", "mm"), 72, 1e-9);
    EXPECT_NEAR(ParseLength("2.54cm", "mm"), 72, 1e-9);
    EXPECT_NEAR(ParseLength("18 pt", "mm"), 18, 1e-9);
    EXPECT_NEAR(ParseLength("0", "mm"), 0, 1e-9);
    for (const char* Bad : {"", "mm", "-1", "1,5", "nan", "inf", "1 foot", "1e3"})
        EXPECT_TRUE(std::isnan(ParseLength(Bad, "mm"))) << Bad;
}

} // namespace
