/// <reference types="vite/client" />

// Build settings, filled in by vite.config.ts.
interface ImportMetaEnv {
  readonly FABULANOS_SITE_HOST: string;
  readonly FABULANOS_USAGE_HOST: string;
  readonly FABULANOS_USAGE_KEY: string;
  readonly FABULANOS_USAGE_KEY_PLACEHOLDER: string;
  readonly FABULANOS_UPDATE_HOST: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
