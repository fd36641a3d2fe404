// The outline of the document: an item per file, under items for the folders
// it was collected from, and an item per page under the file's.
#pragma once

#include <string>
#include <vector>

class TPDFNode;
struct TConversionState;

// The outline items of the file under way and of the folders above it.
struct TFileOutline {
    // The outline mirrors the folders: an item for each folder between a
    // root (itself included) and the file holds the file's item.
    bool NestOutline = false;
    TPDFNode* FileNode = nullptr;
    // The folder items above the last file's item, top first: each with
    // the folder's path, which tells two folders of the same name apart.
    struct TFolderItem {
        std::string Path;
        TPDFNode* Node;
    };
    std::vector<TFolderItem> FolderItems;
};

// How a root folder is named in the outline and on the contents page: its
// name, or for "." and ".." the name of the folder they stand for.
std::string FolderCaption(const std::string& Root);

// Adds the item of the file at Path on the current page, under the items of
// its folders when the outline mirrors them.
void AddFileItem(TConversionState& State, TFileOutline& Outline, const std::string& Path);

// Gives the file's item one child per page: "1/3", "2/3", "3/3".
void AddPageItems(TConversionState& State, TFileOutline& Outline);
