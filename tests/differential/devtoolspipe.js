'use strict';
// Headless Chromium driven through the DevTools protocol on --remote-debugging-pipe: each
// message is JSON ended by a NUL byte, commands go to the browser's descriptor 3 and answers
// and events come from its descriptor 4. A fresh, empty profile per run, removed at the end.
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class DevToolsPipe {
    static launch(executable) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'colourforge-chromium-'));
        const browser = spawn(executable, [
            '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            // Nothing is looked up: a page's links to the network fail at once.
            '--host-resolver-rules=MAP * ~NOTFOUND',
            `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
        ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
        return new DevToolsPipe(browser, profile);
    }

    constructor(browser, profile) {
        this.browser = browser;
        this.profile = profile;
        this.lastId = 0;
        this.pending = new Map();
        this.listeners = new Set();
        this.received = Buffer.alloc(0);
        this.errorOutput = '';
        this.exited = new Promise(resolve => browser.on('exit', resolve));
        browser.stderr.on('data', data => { this.errorOutput = (this.errorOutput + data).slice(-4000); });
        browser.stdio[4].on('data', data => this.receive(data));
        this.exited.then(code => {
            const failure = new Error(`chromium ended (status ${code}):\n${this.errorOutput}`);
            for (const { reject } of this.pending.values())
                reject(failure);
            this.pending.clear();
        });
    }

    receive(data) {
        this.received = Buffer.concat([this.received, data]);
        for (let end; (end = this.received.indexOf(0)) >= 0;) {
            const message = JSON.parse(this.received.subarray(0, end).toString('utf8'));
            this.received = this.received.subarray(end + 1);
            if (message.id === undefined) {
                for (const listener of [...this.listeners])
                    listener(message);
                continue;
            }
            const waiting = this.pending.get(message.id);
            this.pending.delete(message.id);
            if (message.error)
                waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
            else
                waiting.resolve(message.result);
        }
    }

    send(method, params = {}, sessionId = undefined) {
        return new Promise((resolve, reject) => {
            const id = ++this.lastId;
            this.pending.set(id, { method, resolve, reject });
            this.browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
        });
    }

    // Calls back on every event of that name for the session until the returned function
    // is called.
    on(method, sessionId, callback) {
        const listener = message => {
            if (message.method === method && message.sessionId === sessionId)
                callback(message.params);
        };
        this.listeners.add(listener);
        return () => this.listeners.delete(listener);
    }

    next(method, sessionId) {
        return new Promise(resolve => {
            const stop = this.on(method, sessionId, params => {
                stop();
                resolve(params);
            });
        });
    }

    // A new tab, and a function that sends commands to it.
    async openTab() {
        const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
        return { sessionId, send: (method, params) => this.send(method, params, sessionId) };
    }

    async close() {
        await this.send('Browser.close').catch(() => {});
        await this.exited;
        fs.rmSync(this.profile, { recursive: true, force: true });
    }
}

module.exports = { DevToolsPipe };
