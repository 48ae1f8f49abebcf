'use strict';
// The pages the differential tests read, and how they run colourforge on one.
// PAGES: this project's pages (the files directly in it; its folders hold what they link),
// and the .html pages of the small site in its folder site/, which Chromium reads as served
// from the site's root.
// CORPUS: the shared page corpus, read where it lies; its SOURCES names the pages.
// A page is { name, file } and, for a page of the site, its sitePath from the site's root.
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const Attributes = ['BGCOLOR', 'TEXT', 'LINK', 'ALINK', 'VLINK'];

function ownPages(folder) {
    return fs.readdirSync(folder, { withFileTypes: true })
        .filter(entry => entry.isFile() && /\.(html?|xhtml|css)$/i.test(entry.name))
        .map(entry => ({ name: `pages/${entry.name}`, file: path.join(folder, entry.name) }))
        .sort((first, second) => first.name.localeCompare(second.name));
}

function sitePages(folder, below = '/') {
    const site = path.join(folder, 'site');
    if (!fs.existsSync(site))
        return [];
    return fs.readdirSync(path.join(site, below), { withFileTypes: true }).flatMap(entry => {
        const sitePath = below + entry.name;
        if (entry.isDirectory())
            return sitePages(folder, sitePath + '/');
        if (!entry.isFile() || !/\.html$/i.test(entry.name))
            return [];
        return [{ name: `pages/site${sitePath}`, file: path.join(site, sitePath), sitePath }];
    }).sort((first, second) => first.name.localeCompare(second.name));
}

function corpusPages(folder) {
    const sources = path.join(folder, 'SOURCES');
    if (!fs.existsSync(sources))
        return [];
    return fs.readFileSync(sources, 'utf8').split('\n')
        .filter(line => line.startsWith('page\t'))
        .map(line => line.split('\t')[1])
        .map(relative => ({ name: `page-corpus/${relative}`, file: path.join(folder, relative) }));
}

function testedPages(pagesFolder, corpusFolder) {
    return [...ownPages(pagesFolder), ...sitePages(pagesFolder), ...(corpusFolder ? corpusPages(corpusFolder) : [])];
}

// colourforge as a desktop without a display runs it, in a fixed locale.
function runColourforge(colourforge, args) {
    const environment = { ...process.env, LANG: 'C.UTF-8' };
    for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM'])
        delete environment[name];
    return spawnSync(colourforge, args, { env: environment, encoding: 'utf8' });
}

module.exports = { Attributes, testedPages, runColourforge };
