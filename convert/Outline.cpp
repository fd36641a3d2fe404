// The outline of the document: an item per file under items for its folders,
// and an item per page under the file's.
#include "convert/Outline.h"

#include "convert/ConversionState.h"
#include "convert/ConvertFiles.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/PathNames.h"

namespace {

// Folder items an outline may nest: with the file's item and its pages below
// them the outline's five levels are full. Deeper folders share the last
// item, captioned with their joined names ("c/d/e").
constexpr size_t kFolderLevels = 3;

// The item the file's outline item goes under (nullptr: the top), with the
// items of its folders made where the last file's do not serve.
TPDFNode* FolderNode(TConversionState& State, TFileOutline& FileOutline, const std::string& Path)
{
    std::string Root;
    const std::string Relative = RelativeInputPath(Path, State.Roots, &Root);
    std::vector<std::string> Captions, Paths;
    if (!Root.empty()) {
        Captions.push_back(FolderCaption(Root));
        Paths.push_back(Root);
        for (size_t Start = 0, Slash; (Slash = Relative.find('/', Start)) != std::string::npos;
             Start = Slash + 1) {
            const std::string Name = Relative.substr(Start, Slash - Start);
            if (Captions.size() < kFolderLevels)
                Captions.push_back(Name);
            else
                Captions.back() += "/" + Name;
            Paths.resize(Captions.size());
            Paths.back() = Root + Relative.substr(0, Slash);
        }
    }
    auto& Items = FileOutline.FolderItems;
    size_t Kept = 0;
    while (Kept < Items.size() && Kept < Paths.size() && Items[Kept].Path == Paths[Kept])
        ++Kept;
    Items.resize(Kept);
    TPDFOutLineManager& Outline = State.Document->OutLine();
    for (size_t I = Kept; I < Paths.size(); ++I) {
        const std::string Caption = AnsiFromNative(Captions[I]);
        TPDFNode* Node =
            I == 0 ? Outline.AddRoot(Caption, State.Page, 0, "", false, false, 0)
                   : Items[I - 1].Node->AddChild(Caption, State.Page, 0, "", false, false, 0);
        Items.push_back({Paths[I], Node});
    }
    return Items.empty() ? nullptr : Items.back().Node;
}

} // namespace

std::string FolderCaption(const std::string& Root)
{
    std::string Folder = Root;
    while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
    std::string Name = ExtractFileName(Folder);
    if (Name == "." || Name == "..")
        Name = ExtractFileName(RealPath(Folder));
    return Name.empty() ? Folder : Name;
}

void AddFileItem(TConversionState& State, TFileOutline& Outline, const std::string& Path)
{
    const std::string Caption = AnsiFromNative(ExtractFileName(InputDisplayName(Path)));
    TPDFNode* Folder = Outline.NestOutline ? FolderNode(State, Outline, Path) : nullptr;
    Outline.FileNode =
        Folder ? Folder->AddChild(Caption, State.Page, 0, "", false, false, 0)
               : State.Document->OutLine().AddRoot(Caption, State.Page, 0, "", false, false, 0);
}

void AddPageItems(TConversionState& State, TFileOutline& Outline)
{
    TPDFPageManager& Pages = State.Document->Page();
    for (int K = 0; K < State.PagesInFile; ++K) {
        const std::string Label = IntToStr(K + 1) + "/" + IntToStr(State.PagesInFile);
        Outline.FileNode->AddPageItem(Label, Pages.GetPage(State.FirstPageIndex + K));
    }
}
