/*
 * Command-line tool that renders each picture with PictureArtist and writes it as a PNG file into
 * the folder named by its one argument, printing each written path. It exits with 2 on a wrong
 * argument count, with 1 at the first folder or file it cannot create, and with 0 otherwise.
 */
#include "tools/pictures/PictureArtist.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

using nerrow::tools::PictureArtist;

namespace
{

struct Picture
{
    const char* fileName;
    juce::Image image;
};

bool writePng(const juce::Image& image, const juce::File& file)
{
    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted first to
    // leave no stale bytes.
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

} // namespace

// Writes the editor's fourteen pictures into the folder given (app/resources).
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: nerrow_pictures <folder>\n";
        return 2;
    }

    // Fonts and Graphics need JUCE's GUI side set up; it stays up until main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument is resolved against the working directory; an absolute one is taken as
    // it is.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    // createDirectory also succeeds when the folder already exists.
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // All images are rendered here, before any file is written.
    const Picture pictures[] = {
        {"monNor.png", PictureArtist::jogWheelLower()},
        {"kbd3.png", PictureArtist::keyBed(25)},
        {"kbd4.png", PictureArtist::keyBed(37)},
        {"kbd5.png", PictureArtist::keyBed(49)},
        {"kbd6.png", PictureArtist::keyBed(61)},
        {"kbd8.png", PictureArtist::keyBed(88)},
        {"knoDwn.png", PictureArtist::jogWheelUpper(true)},
        {"knoNor.png", PictureArtist::jogWheelUpper(false)},
        {"pitDwn.png", PictureArtist::pitchWheel(true)},
        {"pitNor.png", PictureArtist::pitchWheel(false)},
        {"prod.png", PictureArtist::productBanner()},
        {"Bn0Dwn.png", PictureArtist::squareButton(true)},
        {"Bn0Nor.png", PictureArtist::squareButton(false)},
        {"QuorvaleLogo.png", PictureArtist::logo()},
    };

    // Stops at the first failure; files written before it stay.
    for (const auto& picture : pictures)
    {
        const auto file = folder.getChildFile(picture.fileName);
        if (!writePng(picture.image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
