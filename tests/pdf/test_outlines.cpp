/*
 * Tests the outline manager, which holds a tree of nodes built with AddRoot and AddChild and
 * writes it all in one WriteOutlines call. Writing takes one number for the Outlines dictionary
 * and then numbers the nodes depth first, so a parent comes before its children and a whole
 * subtree before its next sibling. Each node links to its parent, its first and last direct child
 * and its neighbours. Count sums all of a node's descendants. WriteOutlines returns the
 * dictionary's number, or -1 with nothing written when there are no nodes. Pages share the same
 * stream and table, so numbers they took earlier come first.
 */
#include "pdf/PDF_OutLines.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Pages and outlines take numbers from one table, so outline objects are numbered after the two
// numbers each page took on AddPage.
struct Fixture {
    TMemoryStream Stream;
    TPDFObjMemManager Table{10000, 1000};
    TPDFPageManager Pages{&Stream, &Table};
    TPDFOutLineManager Outlines{&Stream, &Table};

    // The body of object `number` as written into the stream.
    std::string Object(int number) const
    {
        std::string s(Stream.View());
        size_t at = static_cast<size_t>(Table.Items[number - 1]);
        // 7 is the length of "endobj\n", so the slice ends just after the object's own closing
        // marker; an object at offset 100 whose marker starts at 180 gives 87 bytes.
        return s.substr(at, s.find("endobj\n", at) + 7 - at);
    }
};
} // namespace

TEST(Outlines, NumberingExample)
{
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.Pages.AddPage(1, false); // ten numbers taken
    TPDFPage* page = f.Pages.GetPage(0);
    // With a page and ShowPos 0 the destination's y is the top of the page, 842 on this portrait
    // page, because the y written is the page height minus ShowPos.
    TPDFNode* a = f.Outlines.AddRoot("A", page, 0, "", false, false, 0);
    a->AddChild("A1", page, 0, "", false, false, 0);
    a->AddChild("A2", page, 0, "", false, false, 0);
    TPDFNode* b = f.Outlines.AddRoot("B", page, 0, "", false, false, 0);
    b->AddChild("B1", page, 0, "", false, false, 0);
    b->AddChild("B2", page, 0, "", false, false, 0);
    EXPECT_EQ(f.Outlines.NodeCount(), 6u);
    // Five pages took numbers 1 to 10, so the dictionary is 11 and the nodes are numbered depth
    // first: A 12, A1 13, A2 14, B 15, B1 16, B2 17.
    EXPECT_EQ(f.Outlines.WriteOutlines(), 11);
    EXPECT_EQ(f.Table.Count, 17);

    EXPECT_EQ(f.Object(11), "11 0 obj\n<<\n/Type /Outlines\n/First 12 0 R\n/Last 15 0 R\n/Count 6\n>>\nendobj\n");
    const std::string dest = "/Dest [ 1 0 R /XYZ null 842 null ]\n";
    // Only the links that exist are written: A has no Prev, B has no Next, and leaves have no
    // First or Last but still write Count 0.
    EXPECT_EQ(f.Object(12), "12 0 obj\n<<\n/Parent 11 0 R\n" + dest
                                + "/Title (A)\n/First 13 0 R\n/Last 14 0 R\n/Next 15 0 R\n/Count 2\n>>\nendobj\n");
    EXPECT_EQ(f.Object(13), "13 0 obj\n<<\n/Parent 12 0 R\n" + dest + "/Title (A1)\n/Next 14 0 R\n/Count 0\n>>\nendobj\n");
    EXPECT_EQ(f.Object(14), "14 0 obj\n<<\n/Parent 12 0 R\n" + dest + "/Title (A2)\n/Prev 13 0 R\n/Count 0\n>>\nendobj\n");
    EXPECT_EQ(f.Object(15), "15 0 obj\n<<\n/Parent 11 0 R\n" + dest
                                + "/Title (B)\n/First 16 0 R\n/Last 17 0 R\n/Prev 12 0 R\n/Count 2\n>>\nendobj\n");
    EXPECT_EQ(f.Object(16), "16 0 obj\n<<\n/Parent 15 0 R\n" + dest + "/Title (B1)\n/Next 17 0 R\n/Count 0\n>>\nendobj\n");
    EXPECT_EQ(f.Object(17), "17 0 obj\n<<\n/Parent 15 0 R\n" + dest + "/Title (B2)\n/Prev 16 0 R\n/Count 0\n>>\nendobj\n");
}

TEST(Outlines, EmptyAndSingle)
{
    Fixture f;
    // With no nodes, the call neither takes a number nor writes a byte.
    EXPECT_EQ(f.Outlines.WriteOutlines(), -1);
    EXPECT_EQ(f.Table.Count, 0);
    EXPECT_EQ(f.Stream.Size(), 0);

    TPDFPage* page = f.Pages.AddPage(1, false);
    // ShowPos -1 writes null for y, as the single node's destination shows.
    f.Outlines.AddRoot("only", page, -1, "", false, false, 0);
    // The page took 1 and 2, so the dictionary is 3 and the only node is 4, which is both First
    // and Last.
    EXPECT_EQ(f.Outlines.WriteOutlines(), 3);
    EXPECT_EQ(f.Object(3), "3 0 obj\n<<\n/Type /Outlines\n/First 4 0 R\n/Last 4 0 R\n/Count 1\n>>\nendobj\n");
    EXPECT_EQ(f.Object(4), "4 0 obj\n<<\n/Parent 3 0 R\n/Dest [ 1 0 R /XYZ null null null ]\n"
                           "/Title (only)\n/Count 0\n>>\nendobj\n");
}

TEST(Outlines, LastNamesDirectChildrenOnly)
{
    Fixture f;
    TPDFPage* page = f.Pages.AddPage(1, false);
    f.Outlines.AddRoot("first", page, 0, "", false, false, 0);
    TPDFNode* root = f.Outlines.AddRoot("last", page, 0, "", false, false, 0);
    TPDFNode* c1 = root->AddChild("c1", page, 0, "", false, false, 0);
    TPDFNode* c2 = root->AddChild("c2", page, 0, "", false, false, 0);
    c1->AddChild("c1a", page, 0, "", false, false, 0);
    c2->AddChild("c2a", page, 0, "", false, false, 0)->AddChild("c2aa", page, 0, "", false, false, 0);
    // 3 dict, 4 first, 5 last, 6 c1, 7 c1a, 8 c2, 9 c2a, 10 c2aa
    EXPECT_EQ(f.Outlines.WriteOutlines(), 3);
    // Count 7 covers all seven nodes, while Last is 5, the last root, not 10, the last object
    // written.
    EXPECT_NE(f.Object(3).find("/First 4 0 R\n/Last 5 0 R\n/Count 7\n"), std::string::npos);
    // Last names c2 (8), the last direct child, even though c2's subtree runs on to 10; Count 5
    // covers c1, c1a, c2, c2a and c2aa.
    EXPECT_NE(f.Object(5).find("/First 6 0 R\n/Last 8 0 R\n/Prev 4 0 R\n/Count 5\n"), std::string::npos);
    EXPECT_NE(f.Object(6).find("/First 7 0 R\n/Last 7 0 R\n/Next 8 0 R\n/Count 1\n"), std::string::npos);
    EXPECT_NE(f.Object(8).find("/First 9 0 R\n/Last 9 0 R\n/Prev 6 0 R\n/Count 2\n"), std::string::npos);
    // The deepest node points to its own parent, not to a root.
    EXPECT_NE(f.Object(10).find("/Parent 9 0 R\n"), std::string::npos);
}

TEST(Outlines, TargetsTitlesColoursStyles)
{
    Fixture f;
    TPDFPage* page = f.Pages.AddPage(1, true); // 595 high
    // Without a page, a URL gives a URI action in place of a destination, and its parentheses are
    // escaped as in any literal string.
    f.Outlines.AddRoot("link", nullptr, 0, "http://x.example/a(b)", false, false, 0);
    // With neither a page nor a URL, the node still gets a URI action, pointing to
    // kDefaultOutlineURL.
    f.Outlines.AddRoot("default", nullptr, 0, "", true, false, 0x0000FF);
    // With a page, the destination is written and the URL is dropped; y is 595 minus 100, so 495,
    // and the non-ASCII caption becomes a hex string that starts with FEFF.
    f.Outlines.AddRoot(SJ("日本"), page, 100, "http://never.example/", false, true, 0x800000);
    f.Outlines.AddRoot("both", page, 0, "", true, true, 0);
    f.Outlines.WriteOutlines();
    EXPECT_NE(f.Object(4).find("/A << /S /URI /URI (http://x.example/a\\(b\\)) >>\n/Title (link)\n"),
              std::string::npos);
    EXPECT_NE(f.Object(5).find(std::string("/URI (") + kDefaultOutlineURL + ") >>"), std::string::npos);
    // Colour 0x0000FF becomes [1 0 0] because red is the low byte, and 0x800000 becomes [0 0 0.5].
    // The first style flag adds 2 to /F and the second adds 1, so object 7, with both, gets 3;
    // being black, it writes no /C.
    EXPECT_NE(f.Object(5).find("/Count 0\n/C [1 0 0]\n/F 2\n>>\n"), std::string::npos);
    EXPECT_NE(f.Object(6).find("/Dest [ 1 0 R /XYZ null 495 null ]\n/Title <FEFF65E5672C>\n"),
              std::string::npos);
    EXPECT_EQ(f.Object(6).find("never"), std::string::npos);
    EXPECT_NE(f.Object(6).find("/C [0 0 0.5]\n/F 1\n"), std::string::npos);
    EXPECT_NE(f.Object(7).find("/Count 0\n/F 3\n>>\n"), std::string::npos);
}

TEST(Outlines, LevelsAndIndexes)
{
    Fixture f;
    // A root is level 0, and each AddChild goes one level deeper, up to 4.
    TPDFNode* node = f.Outlines.AddRoot("0", nullptr, 0, "", false, false, 0);
    for (int level = 1; level <= 4; ++level) {
        node = node->AddChild(std::to_string(level), nullptr, 0, "", false, false, 0);
        EXPECT_EQ(node->Level(), level);
    }
    try {
        // A child of a level-4 node would be a sixth level, so the call throws and the node keeps
        // no children.
        node->AddChild("5", nullptr, 0, "", false, false, 0);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "しおりの階層レベルは5段階までです。これ以上、子ノードを追加できません。");
    }
    EXPECT_EQ(node->Count(), 0);
    EXPECT_EQ(f.Outlines.NodeCount(), 5u);
    // Items on a node indexes only its direct children, none here; on the manager it indexes only
    // roots, of which there is one.
    EXPECT_THROW(node->Items(0), EListError);
    EXPECT_THROW(f.Outlines.Items(1), EListError);
    // ChildCount counts all descendants, the four chained below the root.
    EXPECT_EQ(f.Outlines.Items(0)->ChildCount(), 4u);
    // Captions longer than 255 bytes are cut to 255.
    EXPECT_EQ(f.Outlines.AddRoot(std::string(300, 'x'), nullptr, 0, "", false, false, 0)->Caption.size(), 255u);
}

// Page items are written as the nodes AddChild would make for them, in the
// order they were added among the nodes, and take every level but the last.
TEST(Outlines, PageItemsWrittenAsNodes)
{
    // Each case adds the items of one outline; Page says whether an item may
    // be a page item (a page, default style and colour, no children).
    struct TAdd {
        int Parent; // index of an earlier added node, or -1 for a root
        std::string Caption;
        int32_t ShowPos;
        bool Page;
    };
    const std::string Long(300, 'x');
    const std::string Japanese = SJ("日本");
    struct TCase {
        const char* Name;
        std::vector<TAdd> Adds;
        int Repeat; // the last Add repeated so many times more
    };
    // The last case repeats a 300-byte caption 600 more times, so the items spread over more than
    // one block of the store that holds them.
    const TCase Cases[] = {
        {"items only", {{-1, "file", 0, false}, {0, "1/2", 0, true}, {0, "2/2", 0, true}}, 0},
        {"items between and after nodes",
         {{-1, "a", 0, false}, {0, "p1", 0, true}, {0, "b", 0, false}, {0, "p2", 5, true},
          {0, "p3", -1, true}, {0, "c", 0, false}, {0, "p4", 2000, true}},
         0},
        {"items of two parents interleaved",
         {{-1, "a", 0, false}, {-1, "b", 0, false}, {0, "a1", 0, true}, {1, "b1", 0, true},
          {0, "a2", 0, true}, {1, "b2", 0, true}},
         0},
        {"deepest level, long and Japanese captions",
         {{-1, "0", 0, false}, {0, "1", 0, false}, {1, "2", 0, false}, {2, "3", 0, false},
          {3, Long, 0, true}, {3, Japanese, 0, true}},
         0},
        {"across the store's blocks", {{-1, "big", 0, false}, {0, Long, 7, true}}, 600},
    };
    // Each case builds the same outline twice: once only with AddRoot and AddChild, and once with
    // AddPageItem where Page is set. Both must write the same bytes.
    for (const TCase& Case : Cases) {
        Fixture Nodes, Items;
        std::vector<TPDFPage*> NodePages, ItemPages;
        // Each fixture gets three pages with different paper codes, taken in the same order, so
        // both fixtures number their pages alike.
        for (int I = 0; I < 3; ++I) {
            NodePages.push_back(Nodes.Pages.AddPage(static_cast<uint8_t>(I), false));
            ItemPages.push_back(Items.Pages.AddPage(static_cast<uint8_t>(I), false));
        }
        std::vector<TPDFNode*> MadeNodes, MadeItems;
        std::vector<TAdd> Adds = Case.Adds;
        for (int R = 0; R < Case.Repeat; ++R)
            Adds.push_back(Adds.back());
        for (size_t I = 0; I < Adds.size(); ++I) {
            const TAdd& A = Adds[I];
            const size_t P = I % 3;
            // Made is indexed in add order, so Parent refers to a node made by an earlier add in
            // the same fixture.
            auto add = [&](TPDFOutLineManager& M, std::vector<TPDFNode*>& Made, TPDFPage* Page) {
                return A.Parent < 0 ? M.AddRoot(A.Caption, Page, A.ShowPos, "", false, false, 0)
                                    : Made[static_cast<size_t>(A.Parent)]->AddChild(
                                          A.Caption, Page, A.ShowPos, "", false, false, 0);
            };
            MadeNodes.push_back(add(Nodes.Outlines, MadeNodes, NodePages[P]));
            if (A.Page) {
                // A page item returns no node, so a null entry keeps MadeItems the same length as
                // Adds; no case uses a page item as Parent.
                MadeItems[static_cast<size_t>(A.Parent)]->AddPageItem(A.Caption, ItemPages[P],
                                                                      A.ShowPos);
                MadeItems.push_back(nullptr);
            } else {
                MadeItems.push_back(add(Items.Outlines, MadeItems, ItemPages[P]));
            }
        }
        // Page items count as nodes and take numbers in add order, so node count, returned number,
        // stream bytes and table size must all agree.
        EXPECT_EQ(Items.Outlines.NodeCount(), Nodes.Outlines.NodeCount()) << Case.Name;
        EXPECT_EQ(Items.Outlines.WriteOutlines(), Nodes.Outlines.WriteOutlines()) << Case.Name;
        EXPECT_TRUE(Items.Stream.View() == Nodes.Stream.View()) << Case.Name;
        EXPECT_EQ(Items.Table.Count, Nodes.Table.Count) << Case.Name;
    }

    Fixture F;
    TPDFPage* Page = F.Pages.AddPage(1, false);
    TPDFNode* Node = F.Outlines.AddRoot("0", nullptr, 0, "", false, false, 0);
    for (int Level = 1; Level <= 4; ++Level)
        Node = Node->AddChild("n", nullptr, 0, "", false, false, 0);
    // Page items obey the same five-level limit, and unlike AddChild they refuse a null page.
    EXPECT_THROW(Node->AddPageItem("5", Page), EInvalidOperation);
    EXPECT_THROW(F.Outlines.Items(0)->AddPageItem("x", nullptr), EInvalidPointer);
    // Items() and Count() pass over page items.
    F.Outlines.Items(0)->AddPageItem("p", Page);
    // Count sees only the one direct node child, while ChildCount includes the page item: four
    // chained nodes plus it make 5.
    EXPECT_EQ(F.Outlines.Items(0)->Count(), 1);
    EXPECT_EQ(F.Outlines.Items(0)->ChildCount(), 5u);
}
