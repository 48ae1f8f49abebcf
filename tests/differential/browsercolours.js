'use strict';
// What Chromium shows for a page, as the five colours of a BODY tag:
//   BGCOLOR  what the window shows behind the body's text: the root's background over the
//            canvas (the body's own when the root has none, as it propagates), then the
//            body's own background where it is not the one propagated
//   TEXT     the body's text colour painted over that
//   LINK, VLINK, ALINK  a link directly in the body, unvisited, visited and being clicked
//            (:visited and :active forced through the DevTools protocol), painted over it
// Colours with alpha are composited as painted, on a canvas in the page, which converts
// every colour syntax Chromium knows to 8-bit sRGB as it paints it. Scripts of the page
// never run: the page arrives with a policy that forbids them, so that it is still parsed as
// a browser with scripting parses it (<noscript> is raw text). Nothing outside file: and
// data: URLs loads, but for a small site's pages served from a folder at a made-up address
// (see SiteOrigin).
const fs = require('fs');
const path = require('path');
const { fileURLToPath, pathToFileURL } = require('url');

// Never followed, so never visited: only the forced state makes the link visited.
const ProbeHref = 'colourforge-probe-never-visited.html';

// Where Chromium reads the pages of a small site, as a web server at the site's root serves
// them: an address from the root ("/css/main.css") leads into the site's folder, as
// colourforge finds it in the nearest folder above the page that holds it.
const SiteOrigin = 'http://site.test';

// The page itself, as a file: URL would give it, with the policy added.
function pageWithoutScripts(file) {
    const type = /\.xhtml$/i.test(file) ? 'application/xhtml+xml' : 'text/html';
    return {
        responseCode: 200,
        responseHeaders: [
            { name: 'Content-Type', value: type },
            { name: 'Content-Security-Policy', value: "script-src 'none'" },
        ],
        body: fs.readFileSync(file).toString('base64'),
    };
}

// A file of the site at `siteFolder` as a web server answers for it: a page as above, a
// style sheet as text/css, anything else not found.
function siteFile(siteFolder, url) {
    const file = path.join(siteFolder, decodeURIComponent(new URL(url).pathname));
    const inside = !path.relative(siteFolder, file).startsWith('..');
    const regular = inside && fs.statSync(file, { throwIfNoEntry: false })?.isFile();
    if (regular && /\.(html?|xhtml)$/i.test(file))
        return pageWithoutScripts(file);
    if (regular && /\.css$/i.test(file))
        return {
            responseCode: 200,
            responseHeaders: [{ name: 'Content-Type', value: 'text/css' }],
            body: fs.readFileSync(file).toString('base64'),
        };
    return { responseCode: 404, body: '' };
}

// "rgba(r, g, b, 0)" or "oklch(l c h / 0)"; opaque black, "rgb(0, 0, 0)", ends in 0 too.
function isFullyTransparent(value) {
    return value === 'transparent' || /^rgba\(([^,]*,){3}\s*0\)$/.test(value) || /\/\s*0\)$/.test(value);
}

class BrowserColours {
    // `siteFolder`: the folder served at SiteOrigin, until `siteFolder` is set to another.
    static async open(pipe, scheme, siteFolder) {
        const tab = await pipe.openTab();
        const browser = new BrowserColours(pipe, tab, siteFolder);
        await tab.send('Page.enable');
        await tab.send('DOM.enable');
        await tab.send('CSS.enable');
        // A page read again after it was written must not come from a cache.
        await tab.send('Network.enable');
        await tab.send('Network.setCacheDisabled', { cacheDisabled: true });
        await tab.send('Emulation.setDeviceMetricsOverride',
                       { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
        await tab.send('Emulation.setEmulatedMedia', {
            media: 'screen',
            features: [{ name: 'prefers-color-scheme', value: scheme }],
        });
        await tab.send('Fetch.enable', { patterns: [{ urlPattern: '*' }] });
        pipe.on('Fetch.requestPaused', tab.sessionId, ({ requestId, request, resourceType }) => {
            const answer = (method, params) => tab.send(method, { requestId, ...params }).catch(() => {});
            if (request.url.startsWith(SiteOrigin + '/'))
                return answer('Fetch.fulfillRequest', siteFile(browser.siteFolder, request.url));
            if (!request.url.startsWith('file:') && !request.url.startsWith('data:'))
                return answer('Fetch.failRequest', { errorReason: 'BlockedByClient' });
            if (resourceType !== 'Document' || !request.url.startsWith('file:'))
                return answer('Fetch.continueRequest');
            let page;
            try {
                page = pageWithoutScripts(fileURLToPath(request.url));
            } catch {
                return answer('Fetch.continueRequest'); // Chromium says why it cannot load it
            }
            return answer('Fetch.fulfillRequest', page);
        });
        return browser;
    }

    constructor(pipe, tab, siteFolder) {
        this.pipe = pipe;
        this.tab = tab;
        this.siteFolder = siteFolder;
    }

    async read(url) {
        await this.load(url);
        return this.colours();
    }

    async load(url) {
        const loaded = this.pipe.next('Page.loadEventFired', this.tab.sessionId);
        const navigation = await this.tab.send('Page.navigate', { url });
        if (navigation.errorText)
            throw new Error(`${url}: ${navigation.errorText}`);
        await loaded;
    }

    // The five colours of the page loaded as "#RRGGBB", and in `computed` the computed
    // colours they were painted from (TEXT, LINK, ALINK, VLINK, without the background below);
    // or { unreadable: why } for a page without a body. Adds elements to the page to read them.
    async colours() {
        const hasBody = await this.evaluate('document.body instanceof HTMLBodyElement');
        if (!hasBody)
            return { unreadable: 'no body element (a frameset or not HTML)' };
        await this.evaluate(`document.body.appendChild(Object.assign(document.createElement('a'),
                                 { href: ${JSON.stringify(ProbeHref)}, textContent: 'link' })) && true`);
        const { root } = await this.tab.send('DOM.getDocument', { depth: 0 });
        const html = await this.node(root, ':root');
        const body = await this.node(root, ':root > body');
        const link = await this.node(root, ':root > body > a:last-child');

        await this.settle();
        const htmlStyle = await this.style(html);
        const bodyStyle = await this.style(body);
        const linkColour = {};
        for (const [attribute, state] of [['LINK', []], ['VLINK', ['visited']], ['ALINK', ['active']]]) {
            await this.tab.send('CSS.forcePseudoState', { nodeId: link, forcedPseudoClasses: state });
            await this.settle();
            linkColour[attribute] = (await this.style(link)).color;
        }
        await this.tab.send('CSS.forcePseudoState', { nodeId: link, forcedPseudoClasses: [] });

        // The canvas under everything: white, or dark where the root's colour scheme is.
        await this.evaluate(`document.documentElement.appendChild(Object.assign(
            document.createElement('colourforge-canvas-probe'),
            { style: 'background-color: Canvas !important; color-scheme: inherit !important' })) && true`);
        const canvas = (await this.style(await this.node(root, ':root > colourforge-canvas-probe')))['background-color'];

        const propagated = isFullyTransparent(htmlStyle['background-color']) &&
                           htmlStyle['background-image'] === 'none';
        // A gradient counts as the average of its colour stops over the element's colour.
        const layers = async style => [style['background-color'],
                                       ...await this.gradientAverage(style['background-image'])];
        const background = propagated ? [canvas, ...await layers(bodyStyle)]
                                      : [canvas, ...await layers(htmlStyle), ...await layers(bodyStyle)];
        return {
            BGCOLOR: await this.paint(background),
            TEXT: await this.paint([...background, bodyStyle.color]),
            LINK: await this.paint([...background, linkColour.LINK]),
            ALINK: await this.paint([...background, linkColour.ALINK]),
            VLINK: await this.paint([...background, linkColour.VLINK]),
            computed: { TEXT: bodyStyle.color, ...linkColour },
        };
    }

    // Transitions and animations jump to their end, so that a colour is read as it ends up
    // and not part-way through its change: a link with a transition on its colour starts one
    // when it is forced into another state. Asking for the animations brings styles up to date.
    async settle() {
        await this.evaluate(`for (const animation of document.getAnimations()) {
            try { animation.finish(); } catch { animation.cancel(); }
        }`);
    }

    async evaluate(expression) {
        const { result, exceptionDetails } = await this.tab.send('Runtime.evaluate', { expression, returnByValue: true });
        if (exceptionDetails)
            throw new Error(`${expression}: ${exceptionDetails.text}`);
        return result.value;
    }

    async node(root, selector) {
        const { nodeId } = await this.tab.send('DOM.querySelector', { nodeId: root.nodeId, selector });
        if (!nodeId)
            throw new Error(`no ${selector} in the page`);
        return nodeId;
    }

    async style(nodeId) {
        const { computedStyle } = await this.tab.send('CSS.getComputedStyleForNode', { nodeId });
        return Object.fromEntries(computedStyle.map(({ name, value }) => [name, value]));
    }

    // The average of the colour stops of the first gradient of a computed background-image,
    // each stop weighing the same and a translucent one by its alpha, as [rgba()]; [] when
    // the first image is none or no gradient. Chromium resolves each stop's colour.
    async gradientAverage(image) {
        const start = image.search(/(^|[\s,])(repeating-)?(linear|radial|conic)-gradient\(/);
        if (start < 0 || /url\(|image-set\(/.test(image.slice(0, start)))
            return [];
        const open = image.indexOf('(', start);
        const parts = [''];
        for (let index = open + 1, depth = 0; index < image.length; ++index) {
            const character = image[index];
            if (character === '(')
                ++depth;
            else if (character === ')' && depth-- === 0)
                break;
            if (character === ',' && depth === 0)
                parts.push('');
            else
                parts[parts.length - 1] += character;
        }
        const stops = await this.evaluate(`(() => {
            const context = new OffscreenCanvas(1, 1).getContext('2d');
            const stops = [];
            for (const part of ${JSON.stringify(parts)}) {
                const colour = part.trim().match(/^([a-z-]+\\([^)]*\\)|[a-z]+)/i);
                if (!colour || !CSS.supports('color', colour[1]))
                    continue;
                context.clearRect(0, 0, 1, 1);
                context.fillStyle = colour[1];
                context.fillRect(0, 0, 1, 1);
                stops.push(Array.from(context.getImageData(0, 0, 1, 1).data));
            }
            return stops;
        })()`);
        const alpha = stops.reduce((sum, stop) => sum + stop[3] / 255, 0);
        if (alpha <= 0)
            return [];
        const channel = index => stops.reduce((sum, stop) => sum + stop[index] * stop[3] / 255, 0) / alpha;
        return [`rgba(${channel(0)}, ${channel(1)}, ${channel(2)}, ${alpha / stops.length})`];
    }

    // The colours painted one over the other, the first opaque.
    async paint(layers) {
        const [red, green, blue] = await this.evaluate(`(() => {
            const context = new OffscreenCanvas(1, 1).getContext('2d');
            for (const layer of ${JSON.stringify(layers)}) {
                context.fillStyle = layer;
                context.fillRect(0, 0, 1, 1);
            }
            return Array.from(context.getImageData(0, 0, 1, 1).data);
        })()`);
        return '#' + [red, green, blue].map(part => part.toString(16).padStart(2, '0').toUpperCase()).join('');
    }
}

// The address to read a page at ({ name, file, sitePath }): a site's page where the site
// serves it, a page's own, or for a style sheet a page in `work` that links it and sets
// nothing else, with a heading and a paragraph in its body as a sheet is written for.
function pageUrl(page, work) {
    if (page.sitePath)
        return SiteOrigin + page.sitePath;
    if (!page.file.toLowerCase().endsWith('.css'))
        return pathToFileURL(page.file).href;
    const wrapper = path.join(work, 'wrapped', page.name.replace(/[/\\]/g, '_') + '.html');
    fs.mkdirSync(path.dirname(wrapper), { recursive: true });
    fs.writeFileSync(wrapper, '<!DOCTYPE html>\n<html><head><meta charset="utf-8">\n' +
        `<link rel="stylesheet" href="${pathToFileURL(page.file).href}">\n</head><body>\n` +
        '<h1>A heading</h1>\n<p>A paragraph.</p>\n</body></html>\n');
    return pathToFileURL(wrapper).href;
}

module.exports = { BrowserColours, pageUrl };
